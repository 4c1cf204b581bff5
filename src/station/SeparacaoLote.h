#pragma once

#include <QString>

struct ContextoEstacao;
struct TEstadoCaixa;
struct TEstadoLote;

// Groups the boxes of a destination that separates lots into lots of limited weight, numbers
// each box in its lot, picks the sample boxes and writes the lot data on the box's
// pre-label. Runs inside the box's write transaction (the caller commits); its decision is
// serialised per production date between stations.
//
// Refusals go to vERRO (ERROR_0018, 0020, 0021, 0022); database failures and a lot limit or
// product net weight of 0 are thrown.
void SepararLote(ContextoEstacao &contexto, TEstadoCaixa &caixa, TEstadoLote &lote);

// Whether the box's order item may separate lots: false only when the order's destination,
// read with the product, does not (then SepararLote does nothing).
bool SeparacaoLotePossivel(const TEstadoCaixa &caixa);

// The random sample positions of a new lot: expected boxes N = limit / product net weight,
// S = N / K, one position per random sample drawn from [low, low + S), the first low being
// 2 when the first box is a sample, else 1, each next low two after the last position.
// No positions when K is 0. Throws when the limit or the net weight is 0.
QList<int> SortearPosicoesAmostra(ContextoEstacao &contexto, double limiteLote,
                                  double pesoLiquidoProduto, int quantidadeAmostras,
                                  bool coletaPrimeiraCaixa);

// "ERROR_0022: ..." for an unfinished order with the weight it still lacks.
QString MensagemErroOpIncompleta(const QString &numeroOp, double restante);
