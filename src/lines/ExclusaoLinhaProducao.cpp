/*
 * Deletes the dependent rows of one production line from seven tables, one statement after
 * another, each with the line's id bound. It starts no transaction and catches nothing, so an
 * exception stops the loop and leaves the deletes already done to the caller's rollback. The row
 * of the line itself is not deleted here.
 */
#include "lines/ExclusaoLinhaProducao.h"

#include "db/Query.h"

namespace ExclusaoLinhaProducao {

void excluirFilhos(const QVariant &idLinha)
{
    // Grandchildren first: their statements find the line through the rows deleted later.
    static const char *const comandos[] = {
        "DELETE FROM torva_pcp.linha_proc_terminal_produto WHERE id_linha_producao_proc_term IN"
        " (SELECT t.id_linha_producao_proc_term FROM torva_pcp.linha_producao_proc_terminal t"
        "  JOIN torva_pcp.linha_producao_processo p"
        "    ON p.id_linha_producao_processo = t.id_linha_producao_processo"
        " WHERE p.id_linha_producao = :id)",
        "DELETE FROM torva_pcp.linha_producao_proc_terminal WHERE id_linha_producao_processo IN"
        " (SELECT p.id_linha_producao_processo FROM torva_pcp.linha_producao_processo p"
        " WHERE p.id_linha_producao = :id)",
        "DELETE FROM torva_pcp.linha_producao_processo WHERE id_linha_producao = :id",
        "DELETE FROM torva_pcp.linha_producao_indicador_item WHERE id_linha_producao_indicador IN"
        " (SELECT i.id_linha_producao_indicador FROM torva_pcp.linha_producao_indicador i"
        " WHERE i.id_linha_producao = :id)",
        "DELETE FROM torva_pcp.linha_producao_indicador WHERE id_linha_producao = :id",
        "DELETE FROM torva_pcp.linha_producao_contabil WHERE id_linha_producao = :id",
        "DELETE FROM torva_pcp.usuario_linha_producao WHERE id_linha_producao = :id",
    };
    // The order of the array is the order of execution. A null id deletes nothing, because a
    // comparison with NULL is not true in SQL.
    for (const char *sql : comandos) {
        Query q;
        q.setSql(QString::fromLatin1(sql));
        q.setParam(QStringLiteral("id"), idLinha);
        q.execSQL();
    }
}

} // namespace ExclusaoLinhaProducao
