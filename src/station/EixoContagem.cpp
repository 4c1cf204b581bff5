/*
 * Splits a count axis into at most four equal whole steps: a largest count of 10 gives ticks 0, 3,
 * 6, 9, 12.
 */
#include "EixoContagem.h"

#include <QValueAxis>

#include <algorithm>

void ajustarEixoContagem(QValueAxis *eixo, int maior)
{
    const int passo = std::max(1, (maior + 3) / 4);
    const int topo = std::max(1, (maior + passo - 1) / passo) * passo;
    eixo->setLabelFormat(QStringLiteral("%d"));
    eixo->setTickType(QValueAxis::TicksDynamic);
    eixo->setTickAnchor(0);
    eixo->setTickInterval(passo);
    eixo->setRange(0, topo);
}
