/*
 * Builds the SQL texts with which a box is put into a lot: reading the destination, lots, labels
 * and open orders, locking, and writing lot and label. The functions only return text and keep no
 * state; the caller binds the named parameters and runs the statements in its own transaction.
 * Where PostgreSQL and SQLite differ, in day comparison, stored functions and locking, the Dialect
 * passed in supplies the fragment or picks the form. Several reads put the wanted row first,
 * because the caller uses just that one.
 */
#include "SeparacaoLoteSql.h"

#include "db/Dialect.h"

namespace SeparacaoLoteSql {

// Walks from the order item through its sales order to the destination. The inner joins give no
// row when the item has no sales order or that has no destination, and the caller then separates
// nothing. If the order lists the product twice, the item with the lowest id comes first and
// decides.
QString destinoOp()
{
    // quantidade_produzir is brought to weight so it can be compared with box weights: for type
    // 'P' the quantity is used as it is, otherwise it is multiplied by the product's net weight,
    // so 50 units of 20 give 1000.
    return QStringLiteral(
        "SELECT d.id_destino_abate, d.sigla, d.utiliza_separacao_lote, d.qtde_maxima_kg_lote,"
        "       d.controle_lote_por_op, d.tempo_parada_lote, d.utiliza_coleta_lote,"
        "       d.coleta_primeira_caixa_lote, d.coleta_ultima_caixa_lote,"
        "       d.coleta_aleatoria_caixa_lote, d.qtde_caixa_coleta_lote, d.formatacao_lote,"
        "       CASE WHEN i.tipo_unidade_medida = 'P' THEN i.quantidade"
        "            ELSE i.quantidade * pr.peso_liquido END quantidade_produzir,"
        "       pr.peso_liquido peso_liquido_produto, pr.codigo_familia id_familia,"
        "       i.id_item_tabela_pcp"
        "  FROM torva_pcp.item_tabela_pcp i"
        "  JOIN torva_ven.produto pr ON pr.sequencial_produto = i.sequencial_produto"
        "  JOIN torva_ven.ordem_venda ov ON ov.id_ordem_venda = i.id_ordem_venda"
        "  JOIN torva_pec.destino_abate d ON d.id_destino_abate = ov.id_destino_abate"
        " WHERE i.id_tabela_pcp = :id_tabela_pcp"
        "   AND i.sequencial_produto = :sequencial_produto"
        " ORDER BY i.id_item_tabela_pcp");
}

// One text serves two lookups, switched by :id_lote_separacao: 0 selects the product's lots of the
// date, any other value just that lot, without regard to product or date. The descending id puts
// the newest lot first, and the caller takes that row as the current lot. situacao is returned but
// not filtered, so a lot marked 'F' can be the one found.
QString loteSeparacao(const Dialect &d)
{
    return QStringLiteral(
               "SELECT l.id_lote_separacao, l.codigo_empresa, l.data_lote,"
               "       l.sequencial_produto, l.sequencia_lote, l.peso_limite_lote,"
               "       l.peso_produzido, l.total_amostras, l.situacao"
               "  FROM torva_pcp.lote_separacao l"
               " WHERE (:id_lote_separacao = 0"
               "        AND %1"
               "        AND l.sequencial_produto = :sequencial_produto)"
               "    OR (:id_lote_separacao <> 0 AND l.id_lote_separacao = :id_lote_separacao)"
               " ORDER BY l.id_lote_separacao DESC")
        .arg(d.onDay(QStringLiteral("l.data_lote"), QStringLiteral(":data_producao")));
}

// An aggregate without GROUP BY gives exactly one row, so a lot without samples, or an id that
// matches no label, reads as 0 and not as an empty result.
QString preEtiquetaQtdAmostra()
{
    return QStringLiteral("SELECT COUNT(*) qtd_amostras FROM torva_pcp.pre_etiqueta pe"
                          " WHERE pe.id_lote_separacao = :id_lote_separacao"
                          "   AND pe.amostra = 'S'");
}

// Finds one pre-label and returns it with its lot's totals, average weight and label text.
// umaPreEtiqueta chooses between a given label and the newest one of a product, and only the first
// form contains :ID_PRE_ETIQUETA, so the caller must bind by the same choice. In both forms the
// label must already belong to a lot of :DATA_PRODUCAO; one that has not been put into a lot gives
// no row.
QString preEtiqueta(const Dialect &d, bool umaPreEtiqueta)
{
    // The lot's date (not the box's creation day) picks the lots: boxes made after midnight
    // for the previous production day still belong to that day's lot.
    const QString etiquetaLote = d.functionSql(
        QStringLiteral("TORVA_PCP.PKG_LOTE_SEPARACAO.ETIQUETA_LOTE"),
        {QStringLiteral("l.data_lote"), QStringLiteral("pr.codigo_produto"),
         QStringLiteral("l.sequencia_lote"),
         QStringLiteral("(SELECT MIN(da.formatacao_lote) FROM torva_pcp.item_tabela_pcp i"
                        "   JOIN torva_ven.ordem_venda ov ON ov.id_ordem_venda = i.id_ordem_venda"
                        "   JOIN torva_pec.destino_abate da"
                        "     ON da.id_destino_abate = ov.id_destino_abate"
                        "  WHERE i.id_tabela_pcp = pe.id_tabela_pcp"
                        "    AND i.sequencial_produto = l.sequencial_produto)")});
    // What every candidate pre-label meets: the order asked for (if any) and an item of its
    // order for the lot's product, sold to a slaughter destination.
    const QString condicoes = QStringLiteral(
        "   AND (:ID_TABELA_PCP = 0 OR pe.id_tabela_pcp = :ID_TABELA_PCP)"
        "   AND EXISTS (SELECT 1 FROM torva_pcp.item_tabela_pcp i"
        "                 JOIN torva_ven.ordem_venda ov ON ov.id_ordem_venda = i.id_ordem_venda"
        "                WHERE i.id_tabela_pcp = pe.id_tabela_pcp"
        "                  AND i.sequencial_produto = l.sequencial_produto"
        "                  AND ov.id_destino_abate IS NOT NULL)");
    // This condition and condicoes name the aliases l and pe, so each SELECT they are put into has
    // to use exactly these. The subquery for the newest lot calls its table u and therefore gets a
    // day condition of its own.
    const QString diaDoLote = d.onDay(QStringLiteral("l.data_lote"),
                                      QStringLiteral(":DATA_PRODUCAO"));
    // Only the newest matching pre-label is read: it is picked first on plain columns, and
    // its lot's totals and label text are worked out for it alone. Working them out for
    // every pre-label of the day made each box slower than the one before all shift long.
    QString primeira;
    // In the second form each arm is wrapped in SELECT * FROM (...), since ORDER BY and LIMIT
    // cannot stand bare inside an arm of a UNION. The outer LIMIT 1 relies on the first arm's row
    // arriving first; the second arm matters only when the newest lot has no label for the order
    // asked for.
    if (umaPreEtiqueta) {
        // Here product 0 means any product, which is how the caller looks up the label of the box
        // in hand.
        primeira = QStringLiteral(
                       "SELECT pe.id_pre_etiqueta, pe.id_lote_separacao"
                       "  FROM torva_pcp.pre_etiqueta pe"
                       "  JOIN torva_pcp.lote_separacao l"
                       "    ON l.id_lote_separacao = pe.id_lote_separacao"
                       " WHERE pe.id_pre_etiqueta = :ID_PRE_ETIQUETA"
                       "   AND (:SEQUENCIAL_PRODUTO = 0"
                       "        OR l.sequencial_produto = :SEQUENCIAL_PRODUTO)"
                       "   AND %1%2")
                       .arg(diaDoLote, condicoes);
    } else {
        // The newest pre-label of the product on the day: the newest lot of the day almost
        // always holds it, and that lot's boxes are walked newest first. Only when it holds
        // none are the day's other lots of the product searched (a CROSS JOIN keeps the lot
        // leading on SQLite). Never the day's every box, never the lots of other days.
        primeira = QStringLiteral(
                       "SELECT * FROM ("
                       "SELECT pe.id_pre_etiqueta, pe.id_lote_separacao"
                       "  FROM torva_pcp.lote_separacao l"
                       " CROSS JOIN torva_pcp.pre_etiqueta pe"
                       " WHERE l.id_lote_separacao ="
                       "       (SELECT MAX(u.id_lote_separacao) FROM torva_pcp.lote_separacao u"
                       "         WHERE u.sequencial_produto = :SEQUENCIAL_PRODUTO AND %1)"
                       "   AND pe.id_lote_separacao = l.id_lote_separacao%3"
                       " ORDER BY pe.data_criacao DESC, pe.sequencia_etiqueta DESC"
                       " LIMIT 1) lote_mais_novo"
                       " UNION ALL "
                       "SELECT * FROM ("
                       "SELECT pe.id_pre_etiqueta, pe.id_lote_separacao"
                       "  FROM torva_pcp.lote_separacao l"
                       " CROSS JOIN torva_pcp.pre_etiqueta pe"
                       " WHERE l.sequencial_produto = :SEQUENCIAL_PRODUTO AND %2"
                       "   AND pe.id_lote_separacao = l.id_lote_separacao%3"
                       " ORDER BY l.id_lote_separacao DESC, pe.data_criacao DESC,"
                       "          pe.sequencia_etiqueta DESC"
                       " LIMIT 1) lotes_do_dia"
                       " LIMIT 1")
                       .arg(d.onDay(QStringLiteral("u.data_lote"),
                                    QStringLiteral(":DATA_PRODUCAO")),
                            diaDoLote, condicoes);
    }
    // Totals cover every label of the lot, whatever its order. A label without weight adds 0 to
    // the sum but still counts in the average: 60.5 over 3 labels gives 20.17. The cast to NUMERIC
    // is needed because PostgreSQL rounds to a number of places only on that type. etiqueta joins
    // two padded numbers: product 1234 and label 567 give 000001234 and 0000000567. The
    // two-argument arg() fills both marks in one pass, so text inserted for one is not searched
    // for the other.
    return QStringLiteral(
               "WITH primeira AS (%2),"
               " a AS ("
               "  SELECT p2.id_lote_separacao,"
               "         SUM(COALESCE(p2.peso_liquido, 0)) total_peso_liquido,"
               "         MAX(p2.sequencia_etiqueta) ultima_sequencia,"
               "         SUM(COALESCE(p2.amostra_automatica, 0)) total_amostra_automatica,"
               "         COUNT(*) quantidade"
               "    FROM primeira f"
               "   CROSS JOIN torva_pcp.pre_etiqueta p2"
               "   WHERE p2.id_lote_separacao = f.id_lote_separacao"
               "   GROUP BY p2.id_lote_separacao)"
               "SELECT pe.id_pre_etiqueta, pe.id_lote_separacao, pe.id_tabela_pcp,"
               "       pe.sequencia_etiqueta, pe.peso_liquido, pe.tara, pe.pecas, pe.amostra,"
               "       pe.amostra_automatica, pe.user_separacao_amostra,"
               "       pe.data_separacao_amostra, pe.ultima_etiqueta_lote, pe.data_criacao,"
               "       l.data_lote, l.sequencia_lote,"
               "       a.total_peso_liquido, a.ultima_sequencia, a.total_amostra_automatica,"
               "       ROUND(CAST(a.total_peso_liquido / a.quantidade AS NUMERIC(18,6)), 2)"
               "           media_peso_liquido,"
               "       %1 etiqueta_lote,"
               "       lpad(pr.codigo_produto, 9, '0')"
               "           || lpad(CAST(pe.id_pre_etiqueta AS VARCHAR(20)), 10, '0') etiqueta,"
               "       CASE WHEN pe.amostra = 'S' THEN 'Pesagem Selecionada para Amostra'"
               "       END descricao_amostra,"
               "       to_char(pe.data_criacao, 'HH24:MI') hora_criacao"
               "  FROM primeira f"
               "  JOIN torva_pcp.pre_etiqueta pe ON pe.id_pre_etiqueta = f.id_pre_etiqueta"
               "  JOIN torva_pcp.lote_separacao l ON l.id_lote_separacao = pe.id_lote_separacao"
               "  JOIN torva_ven.produto pr ON pr.sequencial_produto = l.sequencial_produto"
               "  JOIN a ON a.id_lote_separacao = pe.id_lote_separacao")
        .arg(etiquetaLote, primeira);
}

// Lists the orders of a production line and date that have the product for the same destination
// and are still open for it. An order drops out once one of its labels for the product has
// ultima_etiqueta_lote 1, so neither check in verificarOrdem sees it any more. Priority order
// decides which unfinished order a refusal names.
QString buscaOpAtiva(const Dialect &d)
{
    // restante is the destination's maximum per lot less what the order has weighed of the
    // product: 1000 less 940 leaves 60. Only labels already in a lot count, and COALESCE turns the
    // NULL sum of an order not yet begun into 0, so it shows the full maximum and a peso_liquido
    // of 0.
    return QStringLiteral(
               "SELECT t.id_tabela_pcp, t.prioridade,"
               "       COALESCE((SELECT SUM(pe.peso_liquido) FROM torva_pcp.pre_etiqueta pe"
               "                  WHERE pe.id_tabela_pcp = t.id_tabela_pcp"
               "                    AND pe.sequencial_produto = :sequencial_produto"
               "                    AND pe.id_lote_separacao IS NOT NULL), 0) peso_liquido,"
               "       COALESCE(da.qtde_maxima_kg_lote, 0)"
               "       - COALESCE((SELECT SUM(pe.peso_liquido) FROM torva_pcp.pre_etiqueta pe"
               "                    WHERE pe.id_tabela_pcp = t.id_tabela_pcp"
               "                      AND pe.sequencial_produto = :sequencial_produto"
               "                      AND pe.id_lote_separacao IS NOT NULL), 0) restante"
               "  FROM torva_pcp.tabela_pcp t"
               "  JOIN torva_pec.destino_abate da ON da.id_destino_abate = :id_destino_abate"
               " WHERE t.id_linha_producao = :id_linha_producao"
               "   AND %1"
               "   AND EXISTS (SELECT 1 FROM torva_pcp.item_tabela_pcp i"
               "                 JOIN torva_ven.ordem_venda ov"
               "                   ON ov.id_ordem_venda = i.id_ordem_venda"
               "                WHERE i.id_tabela_pcp = t.id_tabela_pcp"
               "                  AND i.sequencial_produto = :sequencial_produto"
               "                  AND ov.id_destino_abate = :id_destino_abate)"
               "   AND NOT EXISTS (SELECT 1 FROM torva_pcp.pre_etiqueta pe"
               "                    WHERE pe.id_tabela_pcp = t.id_tabela_pcp"
               "                      AND pe.sequencial_produto = :sequencial_produto"
               "                      AND pe.ultima_etiqueta_lote = 1)"
               " ORDER BY t.prioridade, t.id_tabela_pcp")
        .arg(d.onDay(QStringLiteral("t.data_programacao"), QStringLiteral(":data_producao")));
}

// Touches the state alone and leaves the weight as last written. Closing a lot twice changes
// nothing, and an id without a lot updates no row, which is the case for the first lot of a
// product on a date.
QString fechaLote()
{
    return QStringLiteral(" UPDATE TORVA_PCP.LOTE_SEPARACAO SET SITUACAO = 'F'"
                          "  WHERE ID_LOTE_SEPARACAO = :ID_LOTE_SEPARACAO ");
}

// Looks at the lots of all products on the date, since numbers run through the day and not per
// product. The caller adds 1 to the result, so it must hold the date's lock from before this read
// until its insert is committed; otherwise two stations could take the same number.
QString maiorSequenciaLote(const Dialect &d)
{
    return QStringLiteral(" select max(l.sequencia_lote) sequencia_lote"
                          " from torva_pcp.lote_separacao l where %1")
        .arg(d.onDay(QStringLiteral("l.data_lote"), QStringLiteral(":data_lote")));
}

QString insereLoteSeparacao()
{
    return QStringLiteral(
        "INSERT INTO torva_pcp.lote_separacao (id_lote_separacao, codigo_empresa, data_lote,"
        "       sequencial_produto, sequencia_lote, peso_limite_lote, peso_produzido,"
        "       total_amostras, situacao)"
        " VALUES (:id_lote_separacao, :codigo_empresa, :data_lote, :sequencial_produto,"
        "       :sequencia_lote, :peso_limite_lote, :peso_produzido, :total_amostras, :situacao)");
}

// Replaces the produced weight instead of adding to it, so the caller must pass the new total,
// computed from a value read under the lock. A total from an unlocked read would wipe out another
// station's box.
QString alteraLoteSeparacao()
{
    return QStringLiteral(" UPDATE TORVA_PCP.LOTE_SEPARACAO "
                          "    SET PESO_PRODUZIDO = :PESO_PRODUZIDO"
                          "      , SITUACAO       = :SITUACAO"
                          "  WHERE ID_LOTE_SEPARACAO = :ID_LOTE_SEPARACAO ");
}

// Overwrites all listed columns, so the caller has to pass the old sample marks back in to keep
// them. data_criacao becomes the time of this weighing; preEtiqueta sorts by it to find the newest
// label, and the pause since the last box is measured from it.
QString alteraPreEtiqueta()
{
    return QStringLiteral(
        "UPDATE torva_pcp.pre_etiqueta"
        "   SET peso_liquido = :peso_liquido, tara = :tara, pecas = :pecas,"
        "       id_lote_separacao = :id_lote_separacao, data_criacao = :data_criacao,"
        "       sequencia_etiqueta = :sequencia_etiqueta, amostra = :amostra,"
        "       amostra_automatica = :amostra_automatica,"
        "       user_separacao_amostra = :user_separacao_amostra,"
        "       data_separacao_amostra = :data_separacao_amostra,"
        "       ultima_etiqueta_lote = :ultima_etiqueta_lote, id_tabela_pcp = :id_tabela_pcp"
        " WHERE id_pre_etiqueta = :id_pre_etiqueta");
}

// Both forms hold their lock until the transaction ends, so there is no matching unlock, and
// outside a transaction the lock would be gone as soon as the statement finished.
QString travaDecisao(const Dialect &d)
{
    // pg_advisory_xact_lock returns void; counting over the subquery gives the query layer an
    // ordinary number to fetch while the lock is still taken inside.
    if (d.isPostgreSQL())
        return QStringLiteral("SELECT COUNT(*) travado"
                              "  FROM (SELECT pg_advisory_xact_lock(:classe, :chave)) x");
    // Matches no lot and would change nothing if it did, but as a write statement it makes SQLite
    // take the database's write lock, which is all it is for.
    return QStringLiteral("UPDATE torva_pcp.lote_separacao SET situacao = situacao"
                          " WHERE id_lote_separacao = -1");
}

} // namespace SeparacaoLoteSql
