/*
 * Chooses the conveyor line that serves a user when no single line is selected. detectar tries the
 * suppliers in a fixed order and stops at the first for which primeiraLinha finds a line the user
 * may use. Each try is one query, so a user without a line costs one query per supplier and gets
 * an empty Deteccao.
 */
#include "EsteiraDeteccaoTodas.h"

#include "EsteiraFornecedor.h"
#include "db/Query.h"

namespace EsteiraDeteccaoTodas {

std::optional<LinhaEsteira> primeiraLinha(Database &db, const QString &fornecedor,
                                          const QString &usuario)
{
    Query q(&db);
    // A line qualifies when it is active, automated, of a permitted company and linked to the
    // user. The link is tested with exists, so duplicate links do not repeat the line. The id
    // after descricao settles equal descriptions, which keeps the choice the same from one start
    // to the next.
    q.setSql(QStringList{
        QStringLiteral(" select lp.id_linha_producao, lp.codigo_empresa, lp.descricao,"),
        QStringLiteral("        lp.timeout_pesagem, lp.host_automatizacao, lp.port_automatizacao"),
        QStringLiteral("   from torva_pcp.linha_producao lp"),
        QStringLiteral("  where lp.codigo_empresa in (select e.codigo_empresa"),
        QStringLiteral("                                from torva.empresas_permitidas e)"),
        QStringLiteral("    and lp.ativa = 1"),
        QStringLiteral("    and lp.utiliza_esteira_automatizada = 1"),
        QStringLiteral("    and lp.fornecedor_esteira_automat = :fornecedor"),
        QStringLiteral("    and exists (select 1 from torva_pcp.usuario_linha_producao u"),
        QStringLiteral("                 where u.id_linha_producao = lp.id_linha_producao"),
        QStringLiteral("                   and upper(u.usuario) = upper(:usuario))"),
        QStringLiteral("  order by lp.descricao, lp.id_linha_producao")});
    q.setParam(QStringLiteral("fornecedor"), fornecedor);
    // Outer spaces go here and case is ignored in the SQL, so " ana " finds a link stored as
    // "ANA".
    q.setParam(QStringLiteral("usuario"), usuario.trimmed());
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    q.first();
    LinhaEsteira l;
    l.id_linha_producao = q.fieldByName(QStringLiteral("id_linha_producao")).asInteger();
    l.codigo_empresa = q.fieldByName(QStringLiteral("codigo_empresa")).asInteger();
    l.descricao = q.fieldByName(QStringLiteral("descricao")).asString();
    l.timeout_pesagem = q.fieldByName(QStringLiteral("timeout_pesagem")).asInteger();
    l.host_automatizacao = q.fieldByName(QStringLiteral("host_automatizacao")).asString();
    l.port_automatizacao = q.fieldByName(QStringLiteral("port_automatizacao")).asInteger();
    return l;
}

Deteccao detectar(Database &db, const QString &usuario)
{
    // The list order is the priority between suppliers and outweighs the description order: a
    // Torfresma line "A" is passed over while the user has an Aplipack line "Z".
    for (const QString &fornecedor : {EsteiraFornecedor::Aplipack(),
                                      EsteiraFornecedor::Torfresma(),
                                      EsteiraFornecedor::WRAutomacao()}) {
        if (auto linha = primeiraLinha(db, fornecedor, usuario))
            return Deteccao{fornecedor, linha};
    }
    return Deteccao{};
}

} // namespace EsteiraDeteccaoTodas
