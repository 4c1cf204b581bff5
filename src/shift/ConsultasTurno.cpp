#include "ConsultasTurno.h"

#include <QtMath>

#include <algorithm>

HistogramaPesos ConsultasTurno::histograma(const PesosDoItem &pesos, int faixas)
{
    HistogramaPesos h;
    faixas = qMax(3, faixas);
    double baixo = pesos.minimo;
    double alto = pesos.maximo;
    if (!(alto > baixo)) {
        // Limits not set: draw the weights themselves.
        if (pesos.pesos.isEmpty())
            return h;
        const auto [menor, maior] = std::minmax_element(pesos.pesos.begin(), pesos.pesos.end());
        baixo = *menor;
        alto = *maior > *menor ? *maior : *menor + 1;
    }
    // One bin of margin on each side, so the limits fall on bin edges and the outliers show.
    h.largura = (alto - baixo) / (faixas - 2);
    h.inicio = baixo - h.largura;
    h.faixas.fill(0, faixas);
    for (const double p : pesos.pesos) {
        const int i = int(qFloor((p - h.inicio) / h.largura));
        ++h.faixas[qBound(0, i, faixas - 1)];
    }
    return h;
}
