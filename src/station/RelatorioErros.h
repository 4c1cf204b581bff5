#pragma once

#include "framework/report/BandReport.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <memory>

class Database;
class Query;
class QueryReportData;
class QWidget;

// The station's error table: every error code of the station with its meaning and an example
// of the reading that produces it, as the report "Tabela de Erros do PLC / ERP" on Letter
// paper. The rows come from a fixed statement, so the report needs no table of its own.
class RelatorioErros
{
    Q_DECLARE_TR_FUNCTIONS(RelatorioErros)
public:
    struct LinhaErro
    {
        const char *codigo;
        const char *descricao;
        const char *label1;
        const char *label2;
    };
    // The table's rows in printing order.
    static const QList<LinhaErro> &tabela();
    // The statement of Q_ListError: the rows above, one SELECT each joined by UNION ALL.
    static QString sqlListError(const Database &db);

    // On the shared database "Data_Base" unless another is given.
    explicit RelatorioErros(Database *db = nullptr);
    ~RelatorioErros();

    // Re-opens the list and lays the report out over it.
    BandReport &ppRListError();
    // Puts the company's logo into the header once; failures leave the box empty.
    void ppRListErrorBeforePrint();

    // Shows the report in the preview window owned by parent; the window is released also
    // when showing fails.
    void Visualizar(QWidget *parent);

    std::unique_ptr<Query> Q_ListError;

private:
    void montar();

    Database *m_db = nullptr;
    std::unique_ptr<BandReport> m_report;
    std::unique_ptr<QueryReportData> m_dados;
    bool m_logoCarregado = false;
};
