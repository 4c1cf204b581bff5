#pragma once

#include "TF_Relatorio_Default5.h"

#include <memory>

class QTableView;
class QueryReportData;

// The listing of whatever a list window's grid shows: one column per grid column, with its
// title and width, numbers right-aligned. A grid wider than a portrait page turns the page to
// landscape; a column that does not fit even then is left out.
class TF_Listagem5 : public TF_Relatorio_Default5
{
public:
    TF_Listagem5();
    ~TF_Listagem5() override;

    // Builds the columns from the grid's visible columns; a grid without a dataset builds
    // nothing.
    void CriaRelatorio(QTableView *grid);
    QStringList columnTitles() const;

private:
    std::unique_ptr<QueryReportData> m_data;
};
