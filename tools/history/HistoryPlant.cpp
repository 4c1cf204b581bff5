/*
 * Gathers with a handful of queries what a fill needs to know of the plant. The company comes
 * first, because the later queries are filtered by it or by a value read through it; lines and
 * products follow, and the lot product is then looked for among the products' sales orders.
 * Missing rows turn into zeros, empty strings or empty lists, while a failing query throws DbError
 * out of read().
 */
#include "HistoryPlant.h"

#include "db/Database.h"
#include "db/DbError.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// Hands back the open result, which can be walked forward once only, so its rows need not be kept
// in memory.
QSqlQuery run(Database &db, const QString &sql)
{
    QSqlQuery q(db.connection());
    q.setForwardOnly(true);
    if (!q.exec(sql))
        throw DbError(q.lastError().text(), sql, q.lastError().text());
    return q;
}

// Gives an invalid QVariant when there is no row. toLongLong() makes 0 of that and toString() an
// empty string, as they do of a NULL, so read() needs no check of its own.
QVariant first(Database &db, const QString &sql)
{
    QSqlQuery q = run(db, sql);
    return q.next() ? q.value(0) : QVariant();
}

} // namespace

HistoryPlant HistoryPlant::read(Database &db)
{
    HistoryPlant p;
    // MIN over no rows still returns one row, holding NULL, so a plant without automated lines
    // gets company 0 and no error.
    p.company = first(db, QStringLiteral("SELECT MIN(codigo_empresa) FROM torva_pcp.linha_producao"
                                         " WHERE utiliza_esteira_automatizada = 1"))
                    .toLongLong();
    const QString empresa = QString::number(p.company);

    // Sorted by key so that a line keeps its place in the list from one read to the next; order
    // keys are built from that place.
    QSqlQuery linhas = run(db, QStringLiteral("SELECT id_linha_producao, codigo_fabrica,"
                                              "       COALESCE(codigo_almoxarifado_producao, 0)"
                                              "  FROM torva_pcp.linha_producao"
                                              " WHERE utiliza_esteira_automatizada = 1"
                                              "   AND codigo_empresa = %1"
                                              " ORDER BY id_linha_producao")
                                   .arg(empresa));
    while (linhas.next())
        p.lines.append({linhas.value(0).toLongLong(), linhas.value(1).toString().toInt(),
                        linhas.value(2).toLongLong()});

    // The products the plant's orders of a day carry: those of its most varied order.
    QSqlQuery produtos = run(
        db, QStringLiteral(
                "SELECT pr.sequencial_produto, pr.codigo_produto, pr.peso_liquido,"
                "       COALESCE(pr.dias_validade, 0), MAX(COALESCE(i.id_ordem_venda, 0))"
                "  FROM torva_pcp.item_tabela_pcp i"
                "  JOIN torva_ven.produto pr ON pr.sequencial_produto = i.sequencial_produto"
                " WHERE i.id_tabela_pcp = (SELECT i2.id_tabela_pcp"
                "                            FROM torva_pcp.item_tabela_pcp i2"
                "                            JOIN torva_pcp.tabela_pcp t"
                "                              ON t.id_tabela_pcp = i2.id_tabela_pcp"
                "                           WHERE t.codigo_empresa = %1"
                "                           GROUP BY i2.id_tabela_pcp"
                "                           ORDER BY COUNT(*) DESC, i2.id_tabela_pcp"
                "                           LIMIT 1)"
                "   AND COALESCE(pr.peso_liquido, 0) > 0"
                " GROUP BY pr.sequencial_produto, pr.codigo_produto, pr.peso_liquido,"
                "          pr.dias_validade"
                " ORDER BY pr.sequencial_produto"
                // an item's key is its order's times ten plus the product's place
                " LIMIT 9")
                .arg(empresa));
    // At most nine products arrive here, each with a net weight above zero. The sales order is the
    // highest among the product's items, 0 when they have none.
    while (produtos.next())
        p.products.append({produtos.value(0).toLongLong(), produtos.value(1).toString(),
                           produtos.value(2).toDouble(), produtos.value(3).toInt(),
                           produtos.value(4).toLongLong()});

    // Stops at the first product whose sales order leads to a destination with weight-limited
    // lots. With sales orders 0, 71 and 72, of which only 72 qualifies, lotProduct becomes 2; if
    // none does it stays -1.
    for (int i = 0; i < p.products.size() && p.lotProduct < 0; ++i) {
        if (p.products[i].salesOrder == 0)
            continue;
        QSqlQuery d = run(db, QStringLiteral(
                                  "SELECT d.qtde_maxima_kg_lote,"
                                  "       COALESCE(d.coleta_primeira_caixa_lote, 0)"
                                  "       + COALESCE(d.coleta_ultima_caixa_lote, 0)"
                                  "       + COALESCE(d.qtde_caixa_coleta_lote, 0)"
                                  "  FROM torva_ven.ordem_venda ov"
                                  "  JOIN torva_pec.destino_abate d"
                                  "    ON d.id_destino_abate = ov.id_destino_abate"
                                  " WHERE ov.id_ordem_venda = %1"
                                  "   AND d.utiliza_separacao_lote = 1"
                                  "   AND COALESCE(d.controle_lote_por_op, 0) = 0"
                                  "   AND d.qtde_maxima_kg_lote > 0")
                                  .arg(p.products[i].salesOrder));
        if (d.next()) {
            p.lotProduct = i;
            p.lotLimitKg = d.value(0).toDouble();
            // Three settings added up: 1, 1 and 2 make 4 samples a lot.
            p.samplesPerLot = d.value(1).toInt();
        }
    }

    p.productionMovement = first(db, QStringLiteral("SELECT producao FROM torva_pcp.parametros"
                                                    " WHERE codigo_empresa = %1")
                                         .arg(empresa))
                               .toLongLong();
    // Needs productionMovement from the query above.
    p.movementSpecies = first(db, QStringLiteral("SELECT codigo_especie"
                                                 "  FROM torva_mat.tipo_movimentacao"
                                                 " WHERE codigo_tipo_movimentacao = %1")
                                      .arg(p.productionMovement))
                            .toString();
    p.inspectionNumber = first(db, QStringLiteral("SELECT sif FROM torva_fis.empresa"
                                                  " WHERE codigo_empresa = %1")
                                       .arg(empresa))
                             .toString();
    p.cattlePurchase = first(db, QStringLiteral("SELECT MIN(id_ordem_compra_gado)"
                                                "  FROM torva_pec.ordem_compra_gado"
                                                " WHERE codigo_empresa = %1")
                                     .arg(empresa))
                           .toLongLong();
    return p;
}
