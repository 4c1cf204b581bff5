#pragma once

#include <QObject>

class Database;
class Query;

// The source queries of the integration client: each gives one JSON list of an operation's
// body, or a row the entry points decide on.
class TDMMaroventAPI : public QObject
{
    Q_OBJECT
public:
    explicit TDMMaroventAPI(Database *dataBase, QObject *parent = nullptr);
    ~TDMMaroventAPI() override;

    // Reception of a cattle purchase order (parameter id_ordem_compra_gado).
    Query *Q_recebimento_cnpj = nullptr;
    Query *q_recebimento_gado = nullptr;
    Query *q_recebimento_gado_item = nullptr;
    Query *q_recebimento_curral = nullptr;
    Query *q_recebimento_balancao = nullptr;
    Query *q_recebimento_nota_produtor = nullptr;
    Query *q_recebimento_nota_produtor_item = nullptr;
    Query *Q_OrdemCompraGado = nullptr;

    // Slaughter schedule of a date (parameter data_abate).
    Query *q_lote_abate = nullptr;
    Query *q_lote_abate_curral = nullptr;

    // Carcass weighings of a lot (parameter id_lote_abate).
    Query *q_lote_abate_cnpj = nullptr;
    Query *q_carcaca_pesagem_lote = nullptr;
    Query *q_carcaca_pesagem = nullptr;

    // The line that decides whether and how an operation runs.
    Query *Q_LinhaProducao = nullptr;            // data_abate
    Query *Q_LinhaProducaoOrdemCompra = nullptr; // id_ordem_compra_gado
    Query *Q_MaroventApi_Contingencia = nullptr; // id_linha_producao

    // A log entry to replay (id_integracao_log) and the log procedure call.
    Query *q_log_integracao = nullptr;
    Query *Q_InsereLog = nullptr;

private:
    Query *criar(const QString &nome, const QStringList &sql);
    Database *m_dataBase = nullptr;
};
