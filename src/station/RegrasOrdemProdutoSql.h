#pragma once

#include <QString>

class Dialect;

// Statements of the order and product rules. Written once; the few backend differences
// (server functions, date-only comparison) come from the dialect.
namespace RegrasOrdemProdutoSql {

// Company parameters (the window's Q_Parametros, the columns the rules use). :codigo_empresa
QString parametros();
// The box's line: tipo_processo, storage location, piece-control switch. :id_linha_producao
QString linhaProducao();
// Default order of the company united with the orders scheduled for :data on the line.
// :codigo_empresa :codigo_produto ("0" = any) :data :id_linha_producao :id_processo (0 = any)
QString ordemProducaoDefault(const Dialect &d);
// Active orders of the line for the product and process, by priority.
// :codigo_produto :id_linha_producao :id_processo :hoje
QString prioridadeOp(const Dialect &d);
// Candidate orders (torva.clausula_in key 9) with their item for the product. :codigo_produto
QString ordemProducao(const Dialect &d);
// The product with its family, layout and the order item outer-joined.
// :ordem_producao :id_item_tabela_pcp :codigo_produto :origem
QString detalhesProduto();
// State of an order item. :id_item_tabela_pcp
QString situacaoItem();
// Packaging and tares of the product for an item. :p_qtd_pc :codigo_produto
// :id_item_tabela_pcp
QString tara(const Dialect &d);
// Piece control and slaughter-date switches of a sales order's destination. :id_ordem_venda
QString destinoOrdemVenda();
// The same of the domestic-market destination of type "D".
QString destinoMercadoInterno();
// Pieces still allowed for the item against the raw material that entered its order.
// :id_item_tabela_pcp :codigo_produto
QString validarEtiqueta(const Dialect &d);

} // namespace RegrasOrdemProdutoSql
