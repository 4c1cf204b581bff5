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
// The whole order choice in one statement: origem_id_tabela_pcp, origem_generica,
// origem_data_etiqueta of the first candidate (null when there is none), the chosen order row
// (Q_OrdemProducao's columns prefixed escolhida_, null when none), then detalhesCaixa for the
// chosen item (null when it gives no row). :codigo_empresa :codigo_produto :data
// :id_linha_producao :id_processo :hoje :so_prioridade (1: the line's active orders only, as
// a line of type "I" takes them) :origem :p_qtd_pc :layout_reprocesso
QString selecaoOrdem(const Dialect &d);
// detalhesProduto with what the rest of the box reads for the same item and product: the
// item's state and planned quantity, the tare, the piece-control destinations, whether the
// order's destination separates lots, the item's and the product's label layouts.
// :ordem_producao :id_item_tabela_pcp :codigo_produto :origem :p_qtd_pc :layout_reprocesso
QString detalhesCaixa(const Dialect &d);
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
