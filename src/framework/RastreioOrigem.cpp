/*
 * Sums up the lots traced to one received item and returns the received weight, the produced
 * weight and the balance between them. The database does the filtering and adding in one
 * statement; the code copies the first row into the result and derives the balance.
 */
#include "RastreioOrigem.h"

#include "db/Query.h"

TRastreioOrigem BuscaRastreioOrigem(double idRecepcaoItemRastreado)
{
    Query q;
    // Each lot counts in one sum at most. A lot with id_item_recepcao_produto adds its weight to
    // Recepcionado; one without it adds to Produzido only if it has id_tabela_pcp and no
    // id_item_lote_devolucao; other lots add 0. The LEFT JOIN keeps an item that has no lots, and
    // ELSE 0 makes its sums 0 instead of null. A null ignorar_recepcao counts as 0, so that item
    // stays in.
    q.setSql(QStringList{
        QStringLiteral("SELECT i.id_recepcao_item_rastreado,"),
        QStringLiteral("       r.id_recepcao_produto id_ordemRecebimento,"),
        QStringLiteral("       r.data_recepcao,"),
        QStringLiteral("       pr.codigo_produto,"),
        QStringLiteral("       substr(pr.descricao, 1, 40) descricao,"),
        QStringLiteral("       pr.codigo_unidade_medida,"),
        QStringLiteral("       SUM(CASE WHEN l.id_item_recepcao_produto IS NOT NULL"),
        QStringLiteral("                THEN l.peso ELSE 0 END) Recepcionado,"),
        QStringLiteral("       SUM(CASE WHEN l.id_item_recepcao_produto IS NULL"),
        QStringLiteral("                 AND l.id_tabela_pcp IS NOT NULL"),
        QStringLiteral("                 AND l.id_item_lote_devolucao IS NULL"),
        QStringLiteral("                THEN l.peso ELSE 0 END) Produzido"),
        QStringLiteral("  FROM torva_pcp.recepcao_item_rastreado i"),
        QStringLiteral("  JOIN torva_ven.recepcao_produto r"),
        QStringLiteral("    ON r.id_recepcao_produto = i.id_recepcao_produto"),
        QStringLiteral("  JOIN torva_ven.produto pr"),
        QStringLiteral("    ON pr.sequencial_produto = i.sequencial_produto"),
        QStringLiteral("  LEFT JOIN torva_pcp.lote_entrada l"),
        QStringLiteral("    ON l.id_rastreio_origem = i.id_recepcao_item_rastreado"),
        QStringLiteral(" WHERE COALESCE(i.ignorar_recepcao, 0) = 0"),
        QStringLiteral("   AND i.id_recepcao_item_rastreado = :id_recepcao_item_rastreado"),
        QStringLiteral(" GROUP BY i.id_recepcao_item_rastreado, r.id_recepcao_produto,"),
        QStringLiteral("          r.data_recepcao, pr.codigo_produto, pr.descricao,"),
        QStringLiteral("          pr.codigo_unidade_medida")});
    q.setParam(QStringLiteral("id_recepcao_item_rastreado"), idRecepcaoItemRastreado);
    q.open();
    TRastreioOrigem r;
    // An unknown id and an item marked to be ignored both end here, with the result as
    // default-constructed.
    if (q.isEmpty())
        return r;
    r.idOrdemRecebimento = q.fieldByName(QStringLiteral("id_ordemRecebimento")).asFloat();
    r.dataRecebimento = q.fieldByName(QStringLiteral("data_recepcao")).asDateTime();
    r.idRastreioOrigem = q.fieldByName(QStringLiteral("id_recepcao_item_rastreado")).asFloat();
    r.pesoRecepcionado = q.fieldByName(QStringLiteral("Recepcionado")).asFloat();
    r.pesoProduzido = q.fieldByName(QStringLiteral("Produzido")).asFloat();
    // Lots of 100 received, 30 produced and 5 with id_item_lote_devolucao but no
    // id_item_recepcao_produto give 100 - 30 = 70. Nothing clamps the value, so it turns negative
    // when more was produced than received.
    r.saldoProduzir = r.pesoRecepcionado - r.pesoProduzido;
    r.unidadeMedida = q.fieldByName(QStringLiteral("codigo_unidade_medida")).asString();
    return r;
}
