/*
 * Builds the SQL text used to pick a box's production order and to read the item, product, tare,
 * destination and remaining-piece data that go with it. Nothing is executed here: the functions
 * return statements with named placeholders, and the Dialect argument supplies function calls and
 * day comparisons. The simple queries stand alone, while selecaoOrdem combines
 * ordemProducaoDefault, prioridadeOp, ordemProducao and detalhesCaixa into one statement, and
 * detalhesCaixa itself extends detalhesProduto. That composition works by searching and replacing
 * literal pieces of text, so aliases, spacing and clause order in the source queries are part of
 * the contract. QString::replace does nothing when its pattern is absent, so an edited query can
 * lose a piece without any error here.
 */
#include "RegrasOrdemProdutoSql.h"

#include "db/Dialect.h"

namespace RegrasOrdemProdutoSql {

namespace {

// Order number as the station shows it: nine digits with leading zeros.
QString numeroOp(const QString &coluna)
{
    // Order 1234 becomes '000001234'. lpad also cuts longer text, so the format holds only for
    // numbers of up to nine digits. The result is text, which is why selecaoOrdem casts it back to
    // BIGINT before comparing it with an order id.
    return QStringLiteral("lpad(CAST(%1 AS VARCHAR(20)), 9, '0')").arg(coluna);
}

// Condition that keeps an order only if the shift rule lets it be shown; it expects the order
// table under the alias t.
QString visualizaOpTurno(const Dialect &d)
{
    // Only a result of 0 hides the order. A null counts as 1, so an order for which the function
    // gives no answer stays visible.
    return QStringLiteral("COALESCE(%1, 1) <> 0")
        .arg(d.functionSql(QStringLiteral("torva_pcp.pkg_linha_producao.visualizaOpTurno"),
                           {QStringLiteral("t.id_tabela_pcp"),
                            QStringLiteral("t.id_linha_producao"), QStringLiteral("'I'")}));
}

// With production control, only orders started in their working-hours history count.
QString controleProducao(const Dialect &d, const QString &situacoesHistorico)
{
    // Both calls take the order id from alias t, and the condition below reads alias p, so a query
    // that embeds this text must join tabela_pcp as t and parametros as p.
    const QString situacao = d.functionSql(
        QStringLiteral("TORVA_PCP.PKG_HISTORICO_HORAS_TABELA_PCP.situacao_tabela_pcp"),
        {QStringLiteral("t.id_tabela_pcp")});
    // The latest history state is tested apart from the order state because the callers accept
    // different sets: ordemProducaoDefault allows 'S' alone for the default order, but 'A' or 'S'
    // for the day's orders.
    const QString historico = d.functionSql(
        QStringLiteral("TORVA_PCP.PKG_HISTORICO_HORAS_TABELA_PCP.situacao_historico"),
        {QStringLiteral("t.id_tabela_pcp")});
    // The control applies only when the flag is exactly 1. A null flag, or no parametros row
    // behind a LEFT JOIN, becomes 0 and lets the order through. The list in situacoesHistorico
    // goes into IN (...) as it is, so the caller passes it already quoted and separated by commas,
    // such as 'A', 'S'.
    return QStringLiteral("(COALESCE(p.utiliza_controle_producao, 0) <> 1"
                          " OR (%1 = 'Iniciada' AND %2 IN (%3)))")
        .arg(situacao, historico, situacoesHistorico);
}

} // namespace

// Company settings, looked up by company code. Its id_tabela_pcp is the default order that
// ordemProducaoDefault joins on, and utiliza_controle_producao is the flag tested by
// controleProducao.
QString parametros()
{
    return QStringLiteral(
        "SELECT p.codigo_empresa, p.id_tabela_pcp, p.utiliza_controle_producao, p.producao,"
        "       p.reprocessamento, p.reclassificacao, p.hora_inicio_dia, p.tara_carretilha,"
        "       p.tara_gancheira, p.informar_layout_reprocesso"
        "  FROM torva_pcp.parametros p"
        " WHERE p.codigo_empresa = :codigo_empresa");
}

// Settings of one production line. ordemProducao reads permite_selecionar_op and the storage
// location again through its own join, so a change in the meaning of those columns concerns both
// queries.
QString linhaProducao()
{
    return QStringLiteral(
        "SELECT l.id_linha_producao, l.codigo_empresa, l.tipo_processo,"
        "       l.codigo_almoxarifado_producao, l.desativar_controle_pc_produz,"
        "       l.permite_selecionar_op"
        "  FROM torva_pcp.linha_producao l"
        " WHERE l.id_linha_producao = :id_linha_producao");
}

// Lists the company's default order first and then the line's orders scheduled for :data. Neither
// branch applies visualizaOpTurno, unlike prioridadeOp and ordemProducao.
QString ordemProducaoDefault(const Dialect &d)
{
    // Filters shared by both halves of the union, so that they cannot drift apart. Order and item
    // must both be in state 'A'. A product code of '0' and a process id of 0 act as wildcards:
    // with '0' and 7, items of any product in process 7 qualify.
    const QString comum = QStringLiteral(
        "   AND t.situacao = 'A'"
        "   AND i.situacao = 'A'"
        "   AND (:codigo_produto = '0' OR pr.codigo_produto = :codigo_produto)"
        "   AND (:id_processo = 0 OR i.id_processo = :id_processo)");
    // The first half is marked grupo 0 and the second grupo 1, and grupo sorts before priority, so
    // the default order leads even when one of the day's orders has a better priority. UNION ALL
    // keeps duplicates: a default order also scheduled for that day appears once in each group.
    // Both halves must list the same columns in the same order. selecaoOrdem depends on the
    // opening SELECT * FROM ( and on the final ORDER BY.
    return QStringLiteral(
               "SELECT * FROM ("
               "SELECT %1 id_tabela_pcp, i.id_item_tabela_pcp,"
               "       CASE WHEN t.data_programacao IS NULL THEN 1 ELSE 0 END generica,"
               "       t.id_linha_producao, i.data_etiqueta,"
               "       0 grupo, t.prioridade, i.prioridade_producao"
               "  FROM torva_pcp.parametros p"
               "  JOIN torva_pcp.tabela_pcp t ON t.id_tabela_pcp = p.id_tabela_pcp"
               "  JOIN torva_pcp.item_tabela_pcp i ON i.id_tabela_pcp = t.id_tabela_pcp"
               "  JOIN torva_ven.produto pr ON pr.sequencial_produto = i.sequencial_produto"
               " WHERE p.codigo_empresa = :codigo_empresa"
               "   AND t.id_linha_producao = :id_linha_producao"
               "%2"
               "   AND %3"
               " UNION ALL "
               "SELECT %1 id_tabela_pcp, i.id_item_tabela_pcp,"
               "       CASE WHEN t.data_programacao IS NULL THEN 1 ELSE 0 END generica,"
               "       t.id_linha_producao, i.data_etiqueta,"
               "       1 grupo, t.prioridade, i.prioridade_producao"
               "  FROM torva_pcp.tabela_pcp t"
               "  JOIN torva_pcp.item_tabela_pcp i ON i.id_tabela_pcp = t.id_tabela_pcp"
               "  JOIN torva_ven.produto pr ON pr.sequencial_produto = i.sequencial_produto"
               "  LEFT JOIN torva_pcp.parametros p ON p.codigo_empresa = :codigo_empresa"
               " WHERE t.id_linha_producao = :id_linha_producao"
               "   AND %4"
               "%2"
               "   AND %5"
               ") x ORDER BY grupo, prioridade, prioridade_producao, id_item_tabela_pcp")
        .arg(numeroOp(QStringLiteral("t.id_tabela_pcp")), comum,
             controleProducao(d, QStringLiteral("'S'")),
             d.onDay(QStringLiteral("t.data_programacao"), QStringLiteral(":data")),
             controleProducao(d, QStringLiteral("'A', 'S'")));
}

// Lists the line's active orders whatever their scheduled date, so generic orders, which have
// none, are included. The company comes from the line itself, so no company code is bound here.
QString prioridadeOp(const Dialect &d)
{
    // An item without a label date sorts as if it were dated :hoje. Within equal priorities, with
    // :hoje on the 10th, labels of the 9th, none and the 11th come out in that order. The item id
    // settles the remaining ties, which keeps the first row stable between runs.
    return QStringLiteral(
               "SELECT %1 id_tabela_pcp, i.id_item_tabela_pcp,"
               "       CASE WHEN t.data_programacao IS NULL THEN 1 ELSE 0 END generica,"
               "       t.id_linha_producao, i.data_etiqueta"
               "  FROM torva_pcp.tabela_pcp t"
               "  JOIN torva_pcp.item_tabela_pcp i ON i.id_tabela_pcp = t.id_tabela_pcp"
               "  JOIN torva_ven.produto pr ON pr.sequencial_produto = i.sequencial_produto"
               "  JOIN torva_pcp.linha_producao l ON l.id_linha_producao = t.id_linha_producao"
               "  LEFT JOIN torva_pcp.parametros p ON p.codigo_empresa = l.codigo_empresa"
               " WHERE t.id_linha_producao = :id_linha_producao"
               "   AND t.situacao = 'A'"
               "   AND i.situacao = 'A'"
               "   AND (:codigo_produto = '0' OR pr.codigo_produto = :codigo_produto)"
               "   AND (:id_processo = 0 OR i.id_processo = :id_processo)"
               "   AND %2"
               "   AND %3"
               " ORDER BY t.prioridade, i.prioridade_producao,"
               "          COALESCE(i.data_etiqueta, :hoje), i.id_item_tabela_pcp")
        .arg(numeroOp(QStringLiteral("t.id_tabela_pcp")), visualizaOpTurno(d),
             controleProducao(d, QStringLiteral("'A', 'S'")));
}

// Finds the product's items within a set of candidate orders. The candidates are the rows of
// torva.clausula_in with key 9, which must be in place before the query runs; without them it
// returns nothing. If an order holds items 10 and 12 of the product, a line that allows choosing
// gets both, by priority, and another line gets only 10. A missing line row counts as not allowing
// it. Item state is not filtered here; situacaoItem and detalhesCaixa return it.
QString ordemProducao(const Dialect &d)
{
    // A line that does not let the operator choose gives only the order's first item for
    // the product.
    return QStringLiteral(
               "SELECT %1 id_tabela_pcp, i.id_item_tabela_pcp,"
               "       CASE WHEN t.data_programacao IS NULL THEN 1 ELSE 0 END generica,"
               "       t.id_linha_producao, i.data_etiqueta, t.descricao,"
               "       l.codigo_almoxarifado_producao codigo_almoxarifado,"
               "       l.permite_selecionar_op"
               "  FROM torva_pcp.tabela_pcp t"
               "  JOIN torva_pcp.item_tabela_pcp i ON i.id_tabela_pcp = t.id_tabela_pcp"
               "  JOIN torva_ven.produto pr ON pr.sequencial_produto = i.sequencial_produto"
               "  LEFT JOIN torva_pcp.linha_producao l ON l.id_linha_producao = t.id_linha_producao"
               " WHERE t.id_tabela_pcp IN (SELECT CAST(c.numero AS BIGINT)"
               "                             FROM torva.clausula_in c WHERE c.chave = 9)"
               "   AND pr.codigo_produto = :codigo_produto"
               "   AND %2"
               "   AND (COALESCE(l.permite_selecionar_op, 0) = 1"
               "        OR i.id_item_tabela_pcp = (SELECT MIN(i2.id_item_tabela_pcp)"
               "                                     FROM torva_pcp.item_tabela_pcp i2"
               "                                    WHERE i2.id_tabela_pcp = t.id_tabela_pcp"
               "                                      AND i2.sequencial_produto ="
               "                                          i.sequencial_produto))"
               " ORDER BY t.prioridade, i.prioridade_producao, i.id_item_tabela_pcp")
        .arg(numeroOp(QStringLiteral("t.id_tabela_pcp")), visualizaOpTurno(d));
}

// Returns at least one row, because the outer select starts from a constant row and LEFT JOINs the
// rest; missing orders show up as null columns. The other queries are edited as text, so their
// placeholders must still be bound, except :ordem_producao and :id_item_tabela_pcp, which are
// replaced by subqueries. :so_prioridade is 1 to ignore the default and day orders, and 0 to try
// them first.
QString selecaoOrdem(const Dialect &d)
{
    // The default order united with the day's orders, else (or on a line of type "I") the
    // line's active orders by priority: the first of them gives the order's generic flag and
    // label date, and all of them are the candidates whose first item of the product, by
    // priority, is the box's. Each source keeps its own order as a row number.
    QString padrao = ordemProducaoDefault(d);
    // Rows of a WITH query have no guaranteed order once they are read by another query, so the
    // ranking is stored as the column ordem. The criteria repeat the final ORDER BY of
    // ordemProducaoDefault and must change together with it.
    padrao.replace(QStringLiteral("SELECT * FROM ("), QStringLiteral("SELECT x.*,"
                   " ROW_NUMBER() OVER (ORDER BY grupo, prioridade, prioridade_producao,"
                   " id_item_tabela_pcp) ordem FROM ("));
    // Removes the final sort, now held in ordem, but leaves the alias x that the new x.* needs.
    // The ORDER BY inside OVER follows a parenthesis rather than a space, so this search does not
    // match it.
    padrao.truncate(padrao.lastIndexOf(QStringLiteral(" ORDER BY")));
    QString prioridade = prioridadeOp(d);
    // The position is used twice, first to copy the sort criteria and then to cut them off, so the
    // copy has to come before the truncate.
    const qsizetype ordemPrioridade = prioridade.lastIndexOf(QStringLiteral(" ORDER BY"));
    // The offset 10 skips the nine characters of " ORDER BY" and the space after them, which
    // leaves only the list of criteria.
    const QString criterio = prioridade.mid(ordemPrioridade + 10);
    prioridade.truncate(ordemPrioridade);
    // Adds the row number after the last selected column, using the criteria just copied, so
    // prioridadeOp's sort is defined in one place. The pattern spans the end of the column list
    // and the FROM; adding a column there means updating this text too.
    prioridade.replace(QStringLiteral("       t.id_linha_producao, i.data_etiqueta"
                                      "  FROM torva_pcp.tabela_pcp t"),
                       QStringLiteral("       t.id_linha_producao, i.data_etiqueta,"
                                      " ROW_NUMBER() OVER (ORDER BY %1) ordem"
                                      "  FROM torva_pcp.tabela_pcp t")
                           .arg(criterio));
    // This can be appended as one more condition only because the ORDER BY was cut and the text
    // now ends inside WHERE. With :so_prioridade at 0, one row in padrao is enough to empty this
    // list, so the row numbers of the two sources never mix in origem.
    prioridade += QStringLiteral(
        "   AND (:so_prioridade = 1 OR NOT EXISTS (SELECT 1 FROM padrao))");
    // The product row of the chosen item, read in the same statement.
    QString detalhes = detalhesCaixa(d);
    // Every occurrence is replaced, including those in the subqueries for lot separation and
    // layout. The cast undoes the zero-padded text of numeroOp. When no item was chosen the
    // subquery gives null, so the item joins find nothing and the product can still be read
    // without an item.
    detalhes.replace(QStringLiteral(":ordem_producao"),
                     QStringLiteral("(SELECT CAST(es.id_tabela_pcp AS BIGINT) FROM escolhida es)"));
    // The item id is not padded, so it needs no cast. A scalar subquery may return only one row,
    // which the LIMIT 1 on escolhida ensures.
    detalhes.replace(QStringLiteral(":id_item_tabela_pcp"),
                     QStringLiteral("(SELECT es.id_item_tabela_pcp FROM escolhida es)"));
    QString escolhida = ordemProducao(d);
    // The candidates now come from origem in the same statement, so the key 9 rows of
    // torva.clausula_in are not needed on this path. Repeated orders in origem do no harm inside
    // IN.
    escolhida.replace(QStringLiteral("(SELECT CAST(c.numero AS BIGINT)"
                                     "                             FROM torva.clausula_in c"
                                     " WHERE c.chave = 9)"),
                      QStringLiteral("(SELECT CAST(o.id_tabela_pcp AS BIGINT) FROM origem o)"));
    // The origin and the chosen item can belong to different orders. If default order 7 has
    // priority 5 and day order 8 has priority 1, both with the product, origem_ columns describe
    // 7, since grupo ranks first, while escolhida_ columns can describe 8, since ordemProducao
    // sorts by priority alone. LIMIT 1 is added straight after %3, so ordemProducao has to end
    // with its ORDER BY. The prefixes keep these columns apart from those of dp.*.
    return QStringLiteral(
               "WITH padrao AS (%1),"
               " prioridade AS (%2),"
               " origem AS (SELECT id_tabela_pcp, generica, data_etiqueta, ordem FROM padrao"
               "             WHERE :so_prioridade = 0"
               "            UNION ALL"
               "            SELECT id_tabela_pcp, generica, data_etiqueta, ordem FROM prioridade),"
               " primeira AS (SELECT id_tabela_pcp, generica, data_etiqueta FROM origem"
               "              ORDER BY ordem LIMIT 1),"
               " escolhida AS (%3 LIMIT 1)"
               " SELECT po.id_tabela_pcp origem_id_tabela_pcp, po.generica origem_generica,"
               "        po.data_etiqueta origem_data_etiqueta,"
               "        e.id_tabela_pcp escolhida_id_tabela_pcp,"
               "        e.id_item_tabela_pcp escolhida_id_item_tabela_pcp,"
               "        e.generica escolhida_generica,"
               "        e.id_linha_producao escolhida_id_linha_producao,"
               "        e.data_etiqueta escolhida_data_etiqueta, e.descricao escolhida_descricao,"
               "        e.codigo_almoxarifado escolhida_codigo_almoxarifado,"
               "        e.permite_selecionar_op escolhida_permite_selecionar_op, dp.*"
               "   FROM (SELECT 1 um) um"
               "   LEFT JOIN primeira po ON 1 = 1"
               "   LEFT JOIN escolhida e ON 1 = 1"
               "   LEFT JOIN (%4) dp ON 1 = 1")
        .arg(padrao, prioridade, escolhida, detalhes);
}

// Extends detalhesProduto so that one read covers what tara, destinoOrdemVenda and
// destinoMercadoInterno fetch separately; the shared expressions must be kept equal in both
// places. Besides the base placeholders it needs :p_qtd_pc and :layout_reprocesso.
QString detalhesCaixa(const Dialect &d)
{
    // New columns go in just before FROM, and their joins are added further down, so both
    // replacements must succeed for the aliases to resolve. A nonzero order tare takes the place
    // of the package weight: 0.35 against 0.20 gives 0.35, while 0 or null gives 0.20. The layout
    // subquery joins layout_exp, so it skips items whose layout is null or not registered and
    // takes the first one that has a match.
    QString sql = detalhesProduto();
    // The item's state and planned quantity, the tare, the destinations of the piece
    // control and of the lot separation, and the label layouts: all keyed on the chosen
    // item and product, read with the product.
    sql.replace(QStringLiteral("  FROM torva_ven.produto pr"),
                QStringLiteral(
                    ", i.situacao situacao_item, i.id_processo id_processo_item,"
                    "       COALESCE(i.quantidade, 0) quantidade_item,"
                    "       i.tipo_unidade_medida tipo_unidade_item,"
                    "       pr.dias_validade dias_validade_produto,"
                    "       COALESCE(emb.utiliza_embalagem_plastica, 0) utiliza_embalagem_plastica,"
                    "       CASE WHEN COALESCE(ti.tara_op, 0) <> 0 THEN ti.tara_op"
                    "            ELSE COALESCE(emb.peso_embalagem, 0) END peso_embalagem,"
                    "       COALESCE(emb.tara_embalagem, 0) tara_embalagem,"
                    "       COALESCE(emb.peso_embalagem_plastica, 0) peso_embalagem_plastica,"
                    "       COALESCE(ti.tara_embalagem, 0) + COALESCE(ti.tara_op, 0)"
                    "           tara_embalagem_prg,"
                    "       %1 tara_total,"
                    "       d.id_destino_abate destino_ordem_venda,"
                    "       d.utiliza_controle_peca destino_controle_peca,"
                    "       d.data_producao_data_abate destino_data_producao_data_abate,"
                    "       (SELECT di.utiliza_controle_peca FROM torva_pec.destino_abate di"
                    "         WHERE di.mercado_interno = 1 AND di.tipo_destino = 'D'"
                    "         ORDER BY di.id_destino_abate LIMIT 1) interno_controle_peca,"
                    "       (SELECT di.data_producao_data_abate FROM torva_pec.destino_abate di"
                    "         WHERE di.mercado_interno = 1 AND di.tipo_destino = 'D'"
                    "         ORDER BY di.id_destino_abate LIMIT 1) interno_data_producao_data_abate,"
                    "       (SELECT ds.utiliza_separacao_lote"
                    "          FROM torva_pcp.item_tabela_pcp si"
                    "          JOIN torva_ven.ordem_venda so ON so.id_ordem_venda = si.id_ordem_venda"
                    "          JOIN torva_pec.destino_abate ds"
                    "            ON ds.id_destino_abate = so.id_destino_abate"
                    "         WHERE si.id_tabela_pcp = :ordem_producao"
                    "           AND si.sequencial_produto = pr.sequencial_produto"
                    "         ORDER BY si.id_item_tabela_pcp LIMIT 1) separacao_lote_ordem,"
                    "       (SELECT CASE WHEN :layout_reprocesso = 'S'"
                    "                    THEN li2.id_layout_exp_reprocesso ELSE li2.id_layout_exp END"
                    "          FROM torva_pcp.item_tabela_pcp li2"
                    "          JOIN torva_ven.layout_exp ll ON ll.id_layout_exp ="
                    "               CASE WHEN :layout_reprocesso = 'S'"
                    "                    THEN li2.id_layout_exp_reprocesso ELSE li2.id_layout_exp END"
                    "         WHERE li2.id_tabela_pcp = :ordem_producao"
                    "           AND li2.sequencial_produto = pr.sequencial_produto"
                    "         ORDER BY li2.id_item_tabela_pcp LIMIT 1) layout_item,"
                    "       lpd.id_layout_exp layout_produto, lpd.ativo layout_produto_ativo"
                    "  FROM torva_ven.produto pr")
                    .arg(d.functionSql(QStringLiteral("torva_ven.peso_bruto_produto"),
                                       {QStringLiteral("pr.codigo_produto"), QStringLiteral("0"),
                                        QStringLiteral(":p_qtd_pc"), QStringLiteral("1"),
                                        QStringLiteral("NULL")})));
    // The joins must come before WHERE, hence the replacement of its first condition. Alias ti
    // matches on the item id alone, whereas i in the base query also requires the same product and
    // order, so tare can be found where i is null. The product's own layout wins over the one of
    // its material.
    sql.replace(QStringLiteral(" WHERE pr.codigo_produto = :codigo_produto"),
                QStringLiteral(
                    "  LEFT JOIN torva_ven.embalagem emb ON emb.id_embalagem = pr.id_embalagem"
                    "  LEFT JOIN torva_pcp.item_tabela_pcp ti"
                    "         ON ti.id_item_tabela_pcp = :id_item_tabela_pcp"
                    "  LEFT JOIN torva_ven.layout_exp lpd"
                    "         ON lpd.id_layout_exp = COALESCE(pr.id_layout_exp, m.id_layout_exp)"
                    " WHERE pr.codigo_produto = :codigo_produto"));
    return sql;
}

// Reads a product with its order item, if there is one. The item is joined only when item, order
// and product all agree; otherwise the product row remains with null item columns. The origin
// comes from the order, or from the product's line when no order matched, and must equal :origem.
// A different origin, or none at all, returns no row.
QString detalhesProduto()
{
    // The order of the cases in limite_peso matters. For a gross weight of 20, origin 'T' gives 2;
    // an item gives its own peso_minimo, or 19 with a 5 percent packaging variation; no item gives
    // 6. A zero or null gross weight gives 0 before anything else is looked at. For
    // quantidade_produzir, 1000 with a tolerance of 5 gives 1050, and dividing by 100.0 avoids
    // integer division. The internal label is required only for operation 'P'.
    return QStringLiteral(
        "SELECT pr.sequencial_produto, pr.codigo_produto, pr.descricao,"
        "       pr.permite_peso_padrao, pr.tipo_peso_padrao, pr.peso_liquido, pr.peso_bruto,"
        "       pr.tipo_classificacao, pr.utiliza_gancheira, pr.tara_gancheira,"
        "       pr.tara_carretilha, pr.variacao_peso_padrao_minimo,"
        "       pr.variacao_peso_padrao_maximo,"
        "       COALESCE(t.origem, li.origem) origem,"
        "       t.id_tabela_pcp, i.id_item_tabela_pcp, i.id_ordem_venda, i.data_producao,"
        "       t.operacao, i.qtd_minima_pecas, i.qtd_maxima_pecas,"
        "       COALESCE(i.dias_validade, pr.dias_validade) dias_validade,"
        "       COALESCE(i.tipo_unidade_medida, 'U') tipo_unidade_medida,"
        "       i.limite_minimo_peso, i.limite_maximo_peso,"
        "       pl.numero_lote, pl.operacao operacao_lote, i.id_parametro_lote,"
        "       COALESCE(i.id_idioma, le.id_idioma) id_idioma,"
        "       COALESCE(pr.calcula_validade_sobre, 'E') calcula_validade_sobre,"
        "       i.data_etiqueta, i.data_abate, i.dias_congelamento, i.sexo,"
        "       i.quantidade * (1 + COALESCE(i.percentual_tolerancia, 0) / 100.0)"
        "           quantidade_produzir,"
        "       CASE WHEN COALESCE(pr.peso_bruto, 0) = 0 THEN 0"
        "            WHEN COALESCE(t.origem, li.origem) = 'T' THEN pr.peso_bruto * 0.1"
        "            WHEN i.id_item_tabela_pcp IS NOT NULL THEN"
        "                 COALESCE(i.peso_minimo, pr.peso_bruto"
        "                     - pr.peso_bruto * COALESCE(i.percentual_variacao_embalagem, 0)"
        "                       / 100.0)"
        "            ELSE pr.peso_bruto * 0.3 END limite_peso,"
        "       CASE WHEN t.operacao = 'P' AND (COALESCE(pr.exige_etiqueta_interna, 0) = 1"
        "                 OR COALESCE(d.exige_etiqueta_interna, 0) = 1) THEN 1"
        "            ELSE 0 END exige_etiqueta_interna"
        "  FROM torva_ven.produto pr"
        "  LEFT JOIN torva_ven.linha li ON li.codigo_linha = pr.codigo_linha"
        "  LEFT JOIN torva_mat.material m ON m.codigo_material = pr.codigo_material"
        "  LEFT JOIN torva_ven.layout_exp le ON le.id_layout_exp = m.id_layout_exp"
        "  LEFT JOIN torva_pcp.item_tabela_pcp i"
        "         ON i.sequencial_produto = pr.sequencial_produto"
        "        AND i.id_item_tabela_pcp = :id_item_tabela_pcp"
        "        AND i.id_tabela_pcp = :ordem_producao"
        "  LEFT JOIN torva_pcp.tabela_pcp t ON t.id_tabela_pcp = i.id_tabela_pcp"
        "  LEFT JOIN torva_pcp.parametro_lote pl ON pl.id_parametro_lote = i.id_parametro_lote"
        "  LEFT JOIN torva_ven.ordem_venda ov ON ov.id_ordem_venda = i.id_ordem_venda"
        "  LEFT JOIN torva_pec.destino_abate d ON d.id_destino_abate = ov.id_destino_abate"
        " WHERE pr.codigo_produto = :codigo_produto"
        "   AND COALESCE(t.origem, li.origem) = :origem");
}

// State, process and quantity produced so far for one item; the produced quantity is not among the
// columns of detalhesCaixa. The inner join means an item without a product row returns nothing.
QString situacaoItem()
{
    return QStringLiteral(
        "SELECT i.situacao, i.quantidade_produzida, i.id_processo"
        "  FROM torva_pcp.item_tabela_pcp i"
        "  JOIN torva_ven.produto pr ON pr.sequencial_produto = i.sequencial_produto"
        " WHERE i.id_item_tabela_pcp = :id_item_tabela_pcp");
}

// Tare data for a product, with the item optional: without a match, the item's tares count as 0
// and the packaging values remain.
QString tara(const Dialect &d)
{
    // An order tare of 0.35 with an item packaging tare of 0.10 gives peso_embalagem 0.35 and
    // tara_embalagem_prg 0.45. The order tare is in both columns, so adding the two together would
    // count it twice.
    return QStringLiteral(
               "SELECT COALESCE(e.utiliza_embalagem_plastica, 0) utiliza_embalagem_plastica,"
               "       CASE WHEN COALESCE(i.tara_op, 0) <> 0 THEN i.tara_op"
               "            ELSE COALESCE(e.peso_embalagem, 0) END peso_embalagem,"
               "       COALESCE(e.tara_embalagem, 0) tara_embalagem,"
               "       COALESCE(e.peso_embalagem_plastica, 0) peso_embalagem_plastica,"
               "       COALESCE(i.tara_embalagem, 0) + COALESCE(i.tara_op, 0) tara_embalagem_prg,"
               "       %1 tara_total"
               "  FROM torva_ven.produto pr"
               "  LEFT JOIN torva_ven.embalagem e ON e.id_embalagem = pr.id_embalagem"
               "  LEFT JOIN torva_pcp.item_tabela_pcp i"
               "         ON i.id_item_tabela_pcp = :id_item_tabela_pcp"
               " WHERE pr.codigo_produto = :codigo_produto")
        .arg(d.functionSql(QStringLiteral("torva_ven.peso_bruto_produto"),
                           {QStringLiteral("pr.codigo_produto"), QStringLiteral("0"),
                            QStringLiteral(":p_qtd_pc"), QStringLiteral("1"),
                            QStringLiteral("NULL")}));
}

// Piece-control settings of the destination of a sales order. Both tables are inner joined, so an
// order without a destination returns no row, just like an unknown order.
QString destinoOrdemVenda()
{
    return QStringLiteral(
        "SELECT d.utiliza_controle_peca, d.data_producao_data_abate"
        "  FROM torva_ven.ordem_venda ov"
        "  JOIN torva_pec.destino_abate d ON d.id_destino_abate = ov.id_destino_abate"
        " WHERE ov.id_ordem_venda = :id_ordem_venda");
}

// The same two settings taken from domestic-market destinations of type 'D'. Several may match;
// the sort puts the lowest id first, which is the one detalhesCaixa picks with LIMIT 1.
QString destinoMercadoInterno()
{
    return QStringLiteral(
        "SELECT d.utiliza_controle_peca, d.data_producao_data_abate"
        "  FROM torva_pec.destino_abate d"
        " WHERE d.mercado_interno = 1 AND d.tipo_destino = 'D'"
        " ORDER BY d.id_destino_abate");
}

// Ten deboned heads and five carcasses with an item factor of 2 give 30 pieces; 8 already produced
// leave 22, and 6 pieces of another product in the group with factor 3 take away 2 more, leaving
// 20. A null factor counts as 1, and for the other products zero does too, which avoids dividing
// by zero. Reversed and cancelled entries are not deducted. Nothing limits the result at zero, so
// overproduction shows as a negative number. An item that does not belong to the product returns
// no row.
QString validarEtiqueta(const Dialect &d)
{
    // Heads that entered the item's order: deboning weighings of its orders on deboning
    // lines, plus carcasses of the slaughter lots of the order's date weighed for slaughter
    // lines (with a destination that traces, or domestic-market destinations without a sales
    // order). Each head gives the item's factor in pieces; pieces already produced for the
    // product, and for the other products of its group (by their own factor), are spent.
    return QStringLiteral(
               "SELECT ROUND(CAST("
               "  (COALESCE((SELECT SUM(pd.quantidade)"
               "               FROM torva_pec.pesagem_desossa pd"
               "               JOIN torva_pcp.tabela_pcp t2 ON t2.id_tabela_pcp = pd.id_tabela_pcp"
               "               JOIN torva_pcp.linha_producao l2"
               "                 ON l2.id_linha_producao = t2.id_linha_producao"
               "              WHERE pd.id_tabela_pcp = i.id_tabela_pcp"
               "                AND l2.tipo_processo = 'D'), 0)"
               "   + COALESCE((SELECT COUNT(*)"
               "                 FROM torva_pec.carcaca_pesagem cp"
               "                 JOIN torva_pec.lote_abate la"
               "                   ON la.id_lote_abate = cp.id_lote_abate"
               "                 JOIN torva_pec.ordem_compra_gado oc"
               "                   ON oc.id_ordem_compra_gado = la.id_ordem_compra_gado"
               "                 JOIN torva_pcp.linha_producao l3"
               "                   ON l3.id_linha_producao = oc.id_linha_producao"
               "                WHERE l3.tipo_processo = 'M'"
               "                  AND %1"
               "                  AND ((i.id_ordem_venda IS NOT NULL AND EXISTS ("
               "                        SELECT 1 FROM torva_ven.ordem_venda ov"
               "                          JOIN torva_pec.destino_abate da"
               "                            ON da.id_destino_abate = ov.id_destino_abate"
               "                         WHERE ov.id_ordem_venda = i.id_ordem_venda"
               "                           AND da.id_modelo_rastreabilidade IS NOT NULL))"
               "                    OR (i.id_ordem_venda IS NULL AND EXISTS ("
               "                        SELECT 1 FROM torva_pec.destino_abate da"
               "                         WHERE da.mercado_interno = 1"
               "                           AND da.tipo_destino = 'D')))), 0))"
               "  * COALESCE(i.fator_rastreabilidade_desossa, 1)"
               "  - COALESCE((SELECT SUM(le.quantidade) FROM torva_pcp.lote_entrada le"
               "              WHERE le.id_tabela_pcp = i.id_tabela_pcp"
               "                AND le.sequencial_produto = pr.sequencial_produto"
               "                AND COALESCE(le.estorno, 0) = 0"
               "                AND COALESCE(le.cancelado, 0) = 0), 0)"
               "  - COALESCE((SELECT SUM(le.quantidade / COALESCE("
               "                         NULLIF(io.fator_rastreabilidade_desossa, 0), 1))"
               "                FROM torva_pcp.lote_entrada le"
               "                JOIN torva_ven.produto po"
               "                  ON po.sequencial_produto = le.sequencial_produto"
               "                JOIN torva_pcp.item_tabela_pcp io"
               "                  ON io.id_item_tabela_pcp = le.id_item_tabela_pcp"
               "               WHERE le.id_tabela_pcp = i.id_tabela_pcp"
               "                 AND po.codigo_grupo = pr.codigo_grupo"
               "                 AND po.sequencial_produto <> pr.sequencial_produto"
               "                 AND COALESCE(le.estorno, 0) = 0"
               "                 AND COALESCE(le.cancelado, 0) = 0), 0)"
               "  AS NUMERIC(18,4)), 2) quantidade_pc_restante"
               "  FROM torva_pcp.item_tabela_pcp i"
               "  JOIN torva_pcp.tabela_pcp t ON t.id_tabela_pcp = i.id_tabela_pcp"
               "  JOIN torva_ven.produto pr ON pr.sequencial_produto = i.sequencial_produto"
               " WHERE i.id_item_tabela_pcp = :id_item_tabela_pcp"
               "   AND pr.codigo_produto = :codigo_produto")
        .arg(d.onDay(QStringLiteral("la.data"), QStringLiteral("t.data_programacao")));
}

} // namespace RegrasOrdemProdutoSql
