#include "EsteiraConsultas.h"

#include "db/Query.h"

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

} // namespace EsteiraConsultas
