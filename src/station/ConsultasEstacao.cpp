/*
 * Builds the SQL text for the station window's lists and settings, and offers two helpers that put
 * such text to use. The sql functions read no data: those that take a Database need it for its
 * dialect, and the caller binds the named parameters. prepararGradeDoDia binds the grid's
 * parameters and leaves the query closed, while primeiraLinha runs a statement and returns its
 * first row as a map. The line list reuses the columns and filter of ComandosEstacao, so the
 * window and the reading cycle agree on the lines a user may run.
 */
#include "ConsultasEstacao.h"

#include "ComandosEstacao.h"

#include "db/Database.h"
#include "db/Query.h"

#include <QDateTime>

namespace ConsultasEstacao {

QString sqlEmpresa(const Database &db)
{
    // The pseudo-line: company 1, conveyor 1, error labels, a 7 s weighing window.
    QStringList todas;
    // UNION ALL pairs columns by position, so the pseudo-line's values are generated in the order
    // of the real lines' columns. Each value carries its column name, because the first SELECT
    // names the result: descricao becomes "'TODAS' descricao" and host_automatizacao "NULL
    // host_automatizacao".
    for (const QString &c : ComandosEstacao::colunasLinha()) {
        QString v = QStringLiteral("NULL");
        if (c == QLatin1String("id_linha_producao"))
            v = QStringLiteral("0");
        else if (c == QLatin1String("codigo_empresa")
                 || c == QLatin1String("utiliza_esteira_automatizada")
                 || c == QLatin1String("imprime_etiqueta_erro"))
            v = QStringLiteral("1");
        else if (c == QLatin1String("descricao"))
            v = QStringLiteral("'TODAS'");
        else if (c == QLatin1String("timeout_pesagem"))
            v = QStringLiteral("7000");
        todas << v + QLatin1Char(' ') + c;
    }
    // The outer SELECT lets ORDER BY cover the whole union. "TODAS" is sorted among the other
    // descriptions, so it must be found by its key 0 and not by its position.
    return QStringLiteral("SELECT * FROM (SELECT ") + todas.join(QStringLiteral(", "))
           + QStringLiteral(" ") + db.dialect().fromDual() + QStringLiteral("\n UNION ALL\n")
           + ComandosEstacao::sqlLinhasPermitidas(db, false)
           + QStringLiteral(") linhas ORDER BY descricao");
}

QString sqlParametros(const Database &db)
{
    // The inner join means a company missing from torva_fis.empresa gives no row at all, while a
    // missing row in either left-joined table only turns its flag into 0. The server's time is a
    // whole SELECT in parentheses, so it needs no stripping as in agoraSql.
    return QStringLiteral(
               "SELECT p.producao, p.reprocessamento, p.reclassificacao, p.miudos, p.desossa,"
               " p.hora_inicio_dia, p.atualiza_tara_embalagem, p.informar_layout_reprocesso,"
               " p.imprime_etiqueta_automatica, p.imprime_etiqueta_interna_auto,"
               " p.sql_carne_com_osso, p.utiliza_armazenagem, p.utiliza_prateleira,"
               " p.tipo_mov_industrializado, p.tara_carretilha, p.tara_gancheira,"
               " p.desmontar_pallet_ler_etq_exp, COALESCE(pp.habilitado_ue, 0) habilitado_ue,"
               " p.imprime_lote_abate_testeira, p.utiliza_controle_paradas, p.id_motivo_estorno,"
               " COALESCE(pne.imprime_empresa, 0) imprime_empresa, COALESCE(e.sif, '0') sif,"
               " (") + db.dialect().serverTimeSql() + QStringLiteral(
               ") agora"
               "  FROM torva_pcp.parametros p"
               "  JOIN torva_fis.empresa e ON e.codigo_empresa = p.codigo_empresa"
               "  LEFT JOIN torva_pcp.parametro_numero_etiqueta pne"
               "    ON pne.codigo_empresa = p.codigo_empresa"
               "  LEFT JOIN torva_pec.parametros pp ON pp.codigo_empresa = p.codigo_empresa"
               " WHERE p.codigo_empresa = :codigo_empresa");
}

QString sqlProcesso()
{
    // possui_processo_irmao counts the row itself: two processes of a line with the same agrupar
    // get 2 each, a lone one gets 1, and a null agrupar gives 0 because null equals nothing. The
    // count covers the line's processes of any pesagem_saida, although only those with 'M' are
    // listed.
    return QStringLiteral(
        "SELECT lpp.id_linha_producao_processo, lpp.id_processo, lpp.pesagem_entrada,"
        " lpp.pesagem_saida, lpp.agrupar, lpp.imprimir_etiqueta, lpp.codigo_almoxarifado,"
        " (SELECT COUNT(*) FROM torva_pcp.linha_producao_processo irmao"
        "   WHERE irmao.id_linha_producao = lpp.id_linha_producao"
        "     AND irmao.agrupar = lpp.agrupar) possui_processo_irmao"
        "  FROM torva_pcp.linha_producao_processo lpp"
        " WHERE lpp.id_linha_producao = :id_linha_producao"
        "   AND lpp.pesagem_saida = 'M'"
        " ORDER BY lpp.sequencia");
}

QString sqlParametrosProducao()
{
    return QStringLiteral("SELECT p.* FROM torva_pcp.parametro_balanca p"
                          " WHERE p.codigo_empresa = :codigo_empresa"
                          "   AND p.estacao = :nome_estacao");
}

// The first half shows log rows with a pre-label; the second adds rows without one, which the
// inner join would drop. The halves pair by position, so a column added to one needs its
// counterpart in the other.
QString sqlMainTable(const Database &db)
{
    const Dialect &d = db.dialect();
    // PostgreSQL must be told the parameter's type; SQLite keeps the text as it is.
    const QString mesmoDia = d.onDay(QStringLiteral("pa.data_criacao"),
                                       d.isPostgreSQL()
                                           ? QStringLiteral("CAST(:data_criacao AS TIMESTAMP)")
                                           : QStringLiteral(":data_criacao"));
    // le.peso is net, so the tare is added to show the gross weight, and a lot tare of zero or
    // null falls back to the product's. Net 20 with no lot tare and a product tare of 1.5 shows
    // 21.5, 1.5 and 20. Without a lot entry the gross weight is null and the net one is the
    // pre-label's. The key in the final ORDER BY settles rows with equal times.
    return QStringLiteral(
               "SELECT * FROM ("
               "SELECT pa.id_producao_automatica,"
               " CAST(pa.id_pre_etiqueta AS VARCHAR(20)) id_pre_etiqueta,"
               " pa.id_linha_producao, pa.data_criacao, pa.mensagem_erro mensagem,"
               " le.data_etiqueta, COALESCE(le.id_tabela_pcp, pa.id_tabela_pcp) op,"
               " le.numero_caixa,"
               " le.peso + CASE WHEN COALESCE(le.tara_total, 0) = 0"
               "   THEN COALESCE(pr.tara_producao, 0) ELSE le.tara_total END peso,"
               " CASE WHEN COALESCE(le.tara_total, 0) = 0"
               "   THEN COALESCE(pr.tara_producao, 0) ELSE le.tara_total END tara,"
               " COALESCE(le.peso, pe.peso_liquido) peso_liquido,"
               " pr.codigo_produto, pr.descricao descproduto, le.quantidade qtd_pecas,"
               " CASE WHEN le.id_lote_entrada IS NOT NULL AND le.data_envio_etiqueta IS NULL"
               "   THEN 1 ELSE 0 END etiqueta_pendente"
               "  FROM torva_pcp.producao_automatica pa"
               "  JOIN torva_pcp.pre_etiqueta pe ON pe.id_pre_etiqueta = pa.id_pre_etiqueta"
               "  LEFT JOIN torva_ven.produto pr"
               "    ON pr.sequencial_produto = pe.sequencial_produto"
               "  LEFT JOIN torva_pcp.lote_entrada le ON le.id_lote_entrada = pa.id_lote_entrada"
               " WHERE ") + mesmoDia + QStringLiteral(
               "   AND pa.origem_automatica = 1"
               "   AND (CAST(:id_linha_producao AS BIGINT) = 0 OR pa.id_linha_producao = CAST(:id_linha_producao AS BIGINT))"
               " UNION ALL "
               "SELECT pa.id_producao_automatica, NULL, pa.id_linha_producao, pa.data_criacao,"
               " pa.mensagem_erro, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0"
               "  FROM torva_pcp.producao_automatica pa"
               " WHERE ") + mesmoDia + QStringLiteral(
               "   AND pa.id_pre_etiqueta IS NULL"
               "   AND (CAST(:id_linha_producao AS BIGINT) = 0 OR pa.id_linha_producao = CAST(:id_linha_producao AS BIGINT))"
               ") grade ORDER BY data_criacao DESC, id_producao_automatica DESC");
}

// The query must already have its database, since the dialect is read through it.
void prepararGradeDoDia(Query &q, const QDate &dia, int idLinha)
{
    q.setSql(sqlMainTable(*q.database()));
    q.setParam(QStringLiteral("data_criacao"), QDateTime(dia, QTime(0, 0)));
    // A negative key, such as -1 for no line, becomes 0 and so selects every line.
    q.setParam(QStringLiteral("id_linha_producao"), qMax(0, idLinha));
}

// Parameter keys are the names without the colon. Column names are lower-cased, so two columns
// that differ only in case leave the later value. A row full of nulls still gives a filled map;
// only a result without rows gives an empty one.
QVariantMap primeiraLinha(Database &db, const QString &sql, const QVariantMap &params)
{
    Query q(&db);
    q.setSql(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    QVariantMap m;
    if (q.isEmpty())
        return m;
    for (int i = 0; i < q.fieldCount(); ++i)
        m.insert(q.field(i).name().toLower(), q.field(i).value());
    return m;
}

} // namespace ConsultasEstacao
