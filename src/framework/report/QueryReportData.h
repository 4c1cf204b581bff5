#pragma once

#include "BandReport.h"

#include <QPointer>

class Query;

// A dataset's rows as report texts: dates "dd/MM/yyyy hh:mm:ss" (midnight as the date
// alone), numbers without exponent, null as empty.
class QueryReportData : public ReportData
{
public:
    explicit QueryReportData(Query *query);
    int rowCount() const override;
    QString text(int row, int column) const override;
    Query *query() const { return m_query; }

private:
    QPointer<Query> m_query;
};
