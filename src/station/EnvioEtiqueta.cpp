/*
 * Records when a box's label was sent and finds the boxes that still lack that record. Both sides
 * meet in the column data_envio_etiqueta: MarcarEnvio fills it, CaixasSemEtiqueta looks for nulls
 * in it, so a stamped box drops out of the next search. Resumo turns the list found into text
 * without touching the database.
 */
#include "EnvioEtiqueta.h"

#include "ComandosEstacao.h"
#include "ErrosEstacao.h"

#include "db/Database.h"
#include "db/Dialect.h"
#include "db/Query.h"

#include <QCoreApplication>

namespace EnvioEtiqueta {

void MarcarEnvio(Database &db, qlonglong idLoteEntrada)
{
    Query q(&db);
    // The time is an SQL expression, so it goes into the statement text, while the key is bound. A
    // second call for the same box overwrites the earlier stamp.
    q.setSql(QStringLiteral("UPDATE torva_pcp.lote_entrada SET data_envio_etiqueta = %1"
                            " WHERE id_lote_entrada = :id_lote_entrada")
                 .arg(ComandosEstacao::agoraSql(db)));
    q.setParam(QStringLiteral("id_lote_entrada"), idLoteEntrada);
    q.execSQL();
}

QList<CaixaSemEtiqueta> CaixasSemEtiqueta(Database &db, int idLinha, const QDateTime &agora)
{
    // The last day's log rows through their index on the creation time; each box by its key.
    const QString desde = db.dialect().isPostgreSQL() ? QStringLiteral("CAST(:desde AS TIMESTAMP)")
                                                      : QStringLiteral(":desde");
    Query q(&db);
    // Only log rows carrying the success message count, so refused readings stay out. The casts
    // give the line parameter a definite type, as it is also compared with a bare 0.
    q.setSql(QStringLiteral(
                 "SELECT pa.id_producao_automatica, pa.id_pre_etiqueta, pa.data_criacao,"
                 "       le.id_lote_entrada, le.numero_caixa"
                 "  FROM torva_pcp.producao_automatica pa"
                 "  JOIN torva_pcp.lote_entrada le ON le.id_lote_entrada = pa.id_lote_entrada"
                 " WHERE pa.data_criacao >= ") + desde
             + QStringLiteral(
                 "   AND pa.mensagem_erro = :gerado"
                 "   AND (CAST(:id_linha AS BIGINT) = 0"
                 "        OR pa.id_linha_producao = CAST(:id_linha AS BIGINT))"
                 "   AND le.data_envio_etiqueta IS NULL"
                 "   AND COALESCE(le.estorno, 0) = 0 AND COALESCE(le.cancelado, 0) = 0"
                 " ORDER BY pa.data_criacao, pa.id_producao_automatica"));
    // With agora at 02:00 on the 10th, the search starts at 02:00 on the 9th.
    q.setParam(QStringLiteral("desde"), agora.addDays(-1));
    q.setParam(QStringLiteral("gerado"), ErroEstacao::GeradoLoteEntrada);
    // A negative line becomes 0, which the query takes as no filter on the line.
    q.setParam(QStringLiteral("id_linha"), qMax(0, idLinha));
    q.open();
    QList<CaixaSemEtiqueta> caixas;
    for (q.first(); !q.eof(); q.next()) {
        CaixaSemEtiqueta c;
        c.idProducaoAutomatica = q.fieldByName(QStringLiteral("id_producao_automatica")).value()
                                     .toLongLong();
        c.idLoteEntrada = q.fieldByName(QStringLiteral("id_lote_entrada")).value().toLongLong();
        c.numeroCaixa = q.fieldByName(QStringLiteral("numero_caixa")).asString();
        c.idPreEtiqueta = q.fieldByName(QStringLiteral("id_pre_etiqueta")).value();
        c.dataCriacao = q.fieldByName(QStringLiteral("data_criacao")).value().toDateTime();
        caixas << c;
    }
    return caixas;
}

QString Resumo(const QList<CaixaSemEtiqueta> &caixas)
{
    if (caixas.isEmpty())
        return {};
    QStringList numeros;
    // A box without a number is still named, by its pre-label's key, so the names listed always
    // match the count.
    for (const CaixaSemEtiqueta &c : caixas)
        numeros << (c.numeroCaixa.isEmpty()
                        ? QCoreApplication::translate("EnvioEtiqueta", "pré-etiqueta %1")
                              .arg(c.idPreEtiqueta.toString())
                        : c.numeroCaixa);
    return QCoreApplication::translate("EnvioEtiqueta",
                                       "Caixas gravadas sem etiqueta impressa (%1): %2")
        .arg(caixas.size())
        .arg(numeros.join(QStringLiteral(", ")));
}

} // namespace EnvioEtiqueta
