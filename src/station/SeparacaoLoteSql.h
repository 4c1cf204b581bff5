#pragma once

#include <QString>

class Dialect;

// Statements of the lot separation and sampling.
namespace SeparacaoLoteSql {

// Destination settings of the order's item for the product, with quantidade_produzir in kg.
// :id_tabela_pcp :sequencial_produto
QString destinoOp();
// Lots of a date and product, newest first (key 0), or one lot by key.
// :data_producao :sequencial_produto :id_lote_separacao
QString loteSeparacao(const Dialect &d);
// Samples of a lot. :id_lote_separacao
QString preEtiquetaQtdAmostra();
// The newest pre-label with a lot of the date (newest lot, then newest box), with its lot's
// totals. umaPreEtiqueta: the one :ID_PRE_ETIQUETA names (:SEQUENCIAL_PRODUTO 0 = any);
// otherwise the newest of product :SEQUENCIAL_PRODUTO. :ID_TABELA_PCP (0 = any),
// :DATA_PRODUCAO.
QString preEtiqueta(const Dialect &d, bool umaPreEtiqueta);
// Orders of the line and date with an item of the product for the destination, not yet
// closed, with the net weight of their boxes and what remains.
// :sequencial_produto :id_linha_producao :id_destino_abate :data_producao
QString buscaOpAtiva(const Dialect &d);
QString fechaLote();
QString maiorSequenciaLote(const Dialect &d);
QString insereLoteSeparacao();
QString alteraLoteSeparacao();
QString alteraPreEtiqueta();
// Serialises the lot decisions of one date between stations until the box's transaction
// ends. PostgreSQL: an advisory lock. SQLite: a write that takes the database's write lock.
QString travaDecisao(const Dialect &d);

} // namespace SeparacaoLoteSql
