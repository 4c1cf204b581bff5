#pragma once

#include "framework/forms/TF_DetailGrid5.h"

#include <functional>

class AbaIndicadoresCor;
class AbaIndicadoresNumero;
class QWidget;
class TDBEdit;

// One item of a line indicator: a segment with its lower limit, or a weight range; and its
// colour.
class TF_LinhaProducaoDetalheIndicadoresItens : public TF_DetailGrid5
{
    Q_OBJECT
public:
    explicit TF_LinhaProducaoDetalheIndicadoresItens(QWidget *parent = nullptr);
    void bind(Query *itens);

    // TIPO of the indicator the items belong to.
    std::function<int()> TipoIndicador;

    QWidget *pnlSegmento = nullptr;
    TDBEdit *edtSegmento = nullptr;
    AbaIndicadoresNumero *edtLimiteInferior = nullptr;
    QWidget *pnlFaixa = nullptr;
    AbaIndicadoresNumero *edtFaixaInicial = nullptr;
    AbaIndicadoresNumero *edtFaixaFinal = nullptr;
    AbaIndicadoresCor *cbCor = nullptr;
};
