/*
 * Runs the read-only lookups of the conveyor links: a station's PLC tag names, the pre-label
 * behind an alphanumeric code, and the box already recorded from a repeated reading. Values are
 * bound as parameters and only the first row is used; finding no row is a normal result, returned
 * as nullopt or an empty string. The repeated-reading lookup goes further: it checks the row in
 * code and asks the server for its time in a second query.
 */
#include "EsteiraConsultas.h"

#include "db/Database.h"
#include "db/Dialect.h"
#include "db/Query.h"

#include <QDateTime>

namespace EsteiraConsultas {

std::optional<ParametrosPLC> lerParametrosPLC(Database &db, int codigoEmpresa,
                                              const QString &estacao)
{
    Query q(&db);
    q.setSql(QStringList{
        QStringLiteral(" select pb.plc_tag_server, pb.plc_tag_identificador,"),
        QStringLiteral("        pb.plc_tag_read_item1, pb.plc_tag_write_item1, pb.plc_comunicacao"),
        QStringLiteral("   from torva_pcp.parametro_balanca pb"),
        QStringLiteral("  where pb.codigo_empresa = :codigo_empresa"),
        QStringLiteral("    and pb.estacao = :estacao")});
    q.setParam(QStringLiteral("codigo_empresa"), codigoEmpresa);
    q.setParam(QStringLiteral("estacao"), estacao);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    q.first();
    ParametrosPLC p;
    p.TagServer = q.fieldByName(QStringLiteral("plc_tag_server")).asString();
    p.TagIdent = q.fieldByName(QStringLiteral("plc_tag_identificador")).asString();
    p.TagRead = q.fieldByName(QStringLiteral("plc_tag_read_item1")).asString();
    p.TagWrite = q.fieldByName(QStringLiteral("plc_tag_write_item1")).asString();
    return p;
}

std::optional<EsteiraLeituraAplipack::PreEtiqueta>
buscarPreEtiquetaAlfanumerica(Database &db, const QString &codigoAlfanumerico)
{
    Query q(&db);
    q.setSql(QStringList{QStringLiteral(" select pe.id_pre_etiqueta"),
                         QStringLiteral("      , pe.id_linha_producao"),
                         QStringLiteral("   from torva_pcp.pre_etiqueta pe"),
                         QStringLiteral(" where  pe.id_alfa    = :vIdAlfanumerico")});
    q.setParam(QStringLiteral("vIdAlfanumerico"),
               codigoAlfanumerico.isEmpty() ? QStringLiteral("0") : codigoAlfanumerico);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    q.first();
    EsteiraLeituraAplipack::PreEtiqueta p;
    p.idPreEtiqueta = q.fieldByName(QStringLiteral("id_pre_etiqueta")).asLargeInt();
    p.idLinhaProducao = q.fieldByName(QStringLiteral("id_linha_producao")).asInteger();
    return p;
}

QString caixaGravadaPelaLeitura(Database &db, const QString &idPreEtiqueta,
                                const QString &leitura, int linha, int janelaSegundos)
{
    bool ok = false;
    // The text must be a whole decimal number: " 0123 " becomes 123, while "12A" or an empty text
    // returns before any query is run.
    const qlonglong pre = idPreEtiqueta.trimmed().toLongLong(&ok);
    if (!ok || leitura.isEmpty())
        return QString();
    Query q(&db);
    // The left join keeps the recorded row even when its lote_entrada row is not found;
    // numero_caixa is then null and the fallback at the end applies.
    q.setSql(QStringList{
        QStringLiteral(" select pa.string_plc, pa.data_criacao, pa.id_linha_producao,"),
        QStringLiteral("        le.numero_caixa"),
        QStringLiteral("   from torva_pcp.producao_automatica pa"),
        QStringLiteral("   left join torva_pcp.lote_entrada le"),
        QStringLiteral("     on le.id_lote_entrada = pa.id_lote_entrada"),
        QStringLiteral("  where pa.id_pre_etiqueta = :id_pre_etiqueta"),
        QStringLiteral("    and pa.id_lote_entrada is not null"),
        QStringLiteral("    and pa.mensagem_erro = 'Gerado Lote Entrada'")});
    q.setParam(QStringLiteral("id_pre_etiqueta"), pre);
    q.open();
    if (q.isEmpty())
        return QString();
    q.first();
    // The comparison is exact, including case and spaces, so the same pre-label with a reading
    // that differs by one character does not count as a repeat.
    if (q.fieldByName(QStringLiteral("string_plc")).asString() != leitura)
        return QString();
    if (linha != 0 && q.fieldByName(QStringLiteral("id_linha_producao")).asInteger() != linha)
        return QString();
    const QDateTime gravada = q.fieldByName(QStringLiteral("data_criacao")).asDateTime();
    const QString numero = q.fieldByName(QStringLiteral("numero_caixa")).asString();
    Query agora(&db);
    // The age is measured against the database server's clock, so a wrong clock on this machine
    // does not move the window.
    agora.setSql(db.dialect().serverTimeSql());
    agora.open();
    agora.first();
    const QDateTime servidor = agora.field(0).asDateTime();
    // secsTo drops the part below a second: with a window of 60, an age of 60.9 s still passes and
    // 61 s does not. A recording time ahead of the server's gives a negative age and passes. An
    // invalid time on either side counts as no repeat.
    if (!gravada.isValid() || !servidor.isValid() || gravada.secsTo(servidor) > janelaSegundos)
        return QString();
    // An empty result means "not recorded" to the caller, so a recorded box without a number
    // answers with its pre-label number instead.
    return numero.isEmpty() ? QString::number(pre) : numero;
}

} // namespace EsteiraConsultas
