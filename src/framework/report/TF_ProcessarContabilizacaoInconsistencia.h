#pragma once

#include "BandReport.h"
#include "framework/forms/TF_Single_Form5.h"

#include <memory>

class QLabel;
class QTableView;
class Query;
class QueryModel;
class QueryReportData;

// The accounting inconsistencies a failed posting recorded: a grid with a count, and the
// report "Relação Inconsistências Contabilização" printed straight to the printer.
class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget *parent = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    Query *Q_Inconsistencia = nullptr;
    QTableView *cxGrid1 = nullptr;
    QLabel *lblTotal = nullptr;
    QToolButton *B_Imprime = nullptr;
    QString sEmpresaContabil;
    QString sPeriodoContabil;

    // The report over the open query, its header texts taken from the two fields.
    BandReport &Relatorio();

public slots:
    void B_ImprimeClick();

private:
    void buildReport();
    void queryOpened();

    QueryModel *m_model = nullptr;
    std::unique_ptr<BandReport> m_report;
    std::unique_ptr<QueryReportData> m_data;
};
