/*
 * Stores the outcome of a box as database rows: a lot entry plus a log row for a good box, a log
 * row alone for a refused one. Both ways go through inserirLog, and keys are drawn from sequences
 * before the insert so that they can be stored in the linked row and returned. The lot entry key
 * in the log row is what separates a recorded box from a refused one. Database errors are passed
 * on to the caller.
 */
#include "BoxRecorder.h"

#include "db/Database.h"
#include "db/Query.h"
#include "framework/ServerFunctions.h"

namespace {

// The production movement of the company and its species.
void movimentoProducao(int idLinha, QVariant &tipo, QVariant &especie)
{
    // The left join keeps the movement type even when it has no matching species row; the species
    // is then null. If the line or its company's parameters are not found, both outputs are null
    // and the lot entry is inserted with nulls.
    Query q;
    q.addSql(QStringLiteral("SELECT p.producao, tm.codigo_especie"));
    q.addSql(QStringLiteral("  FROM torva_pcp.parametros p"));
    q.addSql(QStringLiteral("  JOIN torva_pcp.linha_producao lp"
                            " ON lp.codigo_empresa = p.codigo_empresa"));
    q.addSql(QStringLiteral("  LEFT JOIN torva_mat.tipo_movimentacao tm"
                            " ON tm.codigo_tipo_movimentacao = p.producao"));
    q.addSql(QStringLiteral(" WHERE lp.id_linha_producao = :linha"));
    q.setParam(QStringLiteral("linha"), idLinha);
    q.open();
    tipo = q.isEmpty() ? QVariant() : q.field(0).value();
    especie = q.isEmpty() ? QVariant() : q.field(1).value();
}

// The QVariant parameters may be null, and a refusal uses that for the columns it has no value
// for. The creation time is read from the server here, apart from the production date, which the
// caller supplies.
void inserirLog(qint64 id, const QVariant &linha, const QVariant &preEtiqueta,
                const QVariant &loteEntrada, const QVariant &dataProducao, const QString &leitura,
                const QString &mensagem, const QVariant &idTabelaPcp)
{
    Query q;
    q.addSql(QStringLiteral("INSERT INTO torva_pcp.producao_automatica"));
    q.addSql(QStringLiteral(" (id_producao_automatica, id_linha_producao, id_pre_etiqueta,"
                            " id_lote_entrada, data_producao, data_criacao, usuario_criacao,"
                            " string_plc, mensagem_erro, id_tabela_pcp)"));
    q.addSql(QStringLiteral(" VALUES (:id, :linha, :pre_etiqueta, :lote_entrada,"
                            " :data_producao, :agora, :usuario, :leitura, :mensagem,"
                            " :id_tabela_pcp)"));
    q.setParam(QStringLiteral("id"), id);
    q.setParam(QStringLiteral("linha"), linha);
    q.setParam(QStringLiteral("pre_etiqueta"), preEtiqueta);
    q.setParam(QStringLiteral("lote_entrada"), loteEntrada);
    q.setParam(QStringLiteral("data_producao"), dataProducao);
    q.setParam(QStringLiteral("agora"), DataHoraServidor());
    q.setParam(QStringLiteral("usuario"), UsuarioBanco());
    q.setParam(QStringLiteral("leitura"), leitura);
    q.setParam(QStringLiteral("mensagem"), mensagem);
    q.setParam(QStringLiteral("id_tabela_pcp"), idTabelaPcp);
    q.execSQL();
}

} // namespace

// Writes the lot entry and its log row in one transaction, so a pre-label is never marked used
// without its lot, nor a lot stored without its log row.
qint64 BoxRecorder::gravarCaixa(const DadosCaixa &d, const QString &leitura,
                                const QString &numeroCaixa, const QString &estacao)
{
    Database *db = Database::find(QStringLiteral("Data_Base"));
    // One reading of the clock serves the production, label and print dates of the lot and the
    // production date of the log row, so they agree exactly.
    const QDateTime agora = DataHoraServidor();
    QVariant tipo, especie;
    // Read before the transaction starts, so a failure here leaves nothing to roll back.
    movimentoProducao(d.idLinha, tipo, especie);

    db->startTransaction();
    try {
        const qint64 idLote =
            qint64(ProximoSequencial(QStringLiteral("torva_pcp.sq_lote_entrada")));
        Query q;
        q.addSql(QStringLiteral("INSERT INTO torva_pcp.lote_entrada"));
        q.addSql(QStringLiteral(" (id_lote_entrada, numero_caixa, data_producao,"
                                " sequencial_produto, peso, tipo_movimento, especie_movimento,"
                                " data_validade, quantidade, tipo_embalagem, tara_total,"
                                " estorno, segunda_via, reprocessamento, reimpressao, producao,"
                                " liberado, tara_embalagem, data_etiqueta, usuario_criacao,"
                                " id_idioma, data_impressa, sexo, origem, nome_terminal,"
                                " id_tabela_pcp, id_item_tabela_pcp, id_parametro_lote,"
                                " id_linha_producao, id_ordem_venda, data_abate)"));
        // Two parameters appear twice but are bound once: :tara fills both the total and the
        // packaging tare, and :agora fills both the label and the print date. The values must stay
        // in the order of the column list above.
        q.addSql(QStringLiteral(" VALUES (:id, :numero_caixa, :data_producao, :sequencial,"
                                " :peso, :tipo, :especie, :validade, :pecas, '1', :tara,"
                                " 0, 0, 0, 0, 1, 0, :tara, :agora, :usuario, :idioma, :agora,"
                                " :sexo, 'P', :estacao, :id_tabela_pcp, :id_item, :parametro_lote,"
                                " :linha, :ordem_venda, :data_abate)"));
        q.setParam(QStringLiteral("id"), idLote);
        q.setParam(QStringLiteral("numero_caixa"), numeroCaixa);
        q.setParam(QStringLiteral("data_producao"), agora);
        q.setParam(QStringLiteral("sequencial"), d.sequencialProduto);
        // The net weight is stored, not what the scale showed.
        q.setParam(QStringLiteral("peso"), d.pesoLiquido);
        q.setParam(QStringLiteral("tipo"), tipo);
        q.setParam(QStringLiteral("especie"), especie);
        // The expiry falls at midnight of the day reached by counting from today: 30 days from 10
        // March gives 9 April, 00:00.
        q.setParam(QStringLiteral("validade"), QDateTime(agora.date().addDays(d.diasValidade),
                                                         QTime(0, 0)));
        q.setParam(QStringLiteral("pecas"), d.pecas);
        q.setParam(QStringLiteral("tara"), d.taraEmbalagem);
        q.setParam(QStringLiteral("agora"), agora);
        q.setParam(QStringLiteral("usuario"), UsuarioBanco());
        q.setParam(QStringLiteral("idioma"), d.idIdioma);
        q.setParam(QStringLiteral("sexo"), d.sexo);
        q.setParam(QStringLiteral("estacao"), estacao);
        q.setParam(QStringLiteral("id_tabela_pcp"), d.idTabelaPcp);
        q.setParam(QStringLiteral("id_item"), d.idItemTabelaPcp);
        q.setParam(QStringLiteral("parametro_lote"), d.idParametroLote);
        q.setParam(QStringLiteral("linha"), d.idLinha);
        q.setParam(QStringLiteral("ordem_venda"), d.idOrdemVenda);
        q.setParam(QStringLiteral("data_abate"), d.dataAbate);
        q.execSQL();

        // Drawn after the lot was inserted, because the log row refers to that lot's key.
        const qint64 idLog =
            qint64(ProximoSequencial(QStringLiteral("torva_pcp.sq_producao_automatica")));
        inserirLog(idLog, d.idLinha, d.preEtiqueta, idLote, agora, leitura,
                   QStringLiteral("Gerado Lote Entrada"), d.idTabelaPcp);
        // Inside the try block, so that a failing commit also reaches the rollback.
        db->commit();
        return idLote;
    } catch (...) {
        db->rollback();
        // Passes on the original exception with its own type, after the rollback.
        throw;
    }
}

// Writes only the log row, with neither lot entry nor production date. Because the lot entry is
// null, planejarLote still counts the pre-label as free on a later run.
qint64 BoxRecorder::gravarRecusa(const DadosCaixa &d, const QString &leitura,
                                 const QString &erro, int idLinhaEstacao)
{
    const qint64 idLog =
        qint64(ProximoSequencial(QStringLiteral("torva_pcp.sq_producao_automatica")));
    // No pre-label is written for a box whose pre-label does not exist.
    const bool semPreEtiqueta = d.preEtiqueta == 0 || erro.startsWith(QLatin1String("ERROR_0004"));
    // A line of 0 in the box data means that none is known, and the row then goes to the station's
    // own line.
    inserirLog(idLog, d.idLinha ? d.idLinha : idLinhaEstacao,
               semPreEtiqueta ? QVariant() : QVariant(d.preEtiqueta), QVariant(), QVariant(),
               leitura, erro, d.idTabelaPcp);
    return idLog;
}
