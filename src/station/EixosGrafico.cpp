/*
 * Gives a bar chart its two axes and fits the count axis to the data in at most four whole steps.
 */
#include "EixosGrafico.h"

#include <QAbstractSeries>
#include <QBarCategoryAxis>
#include <QChart>
#include <QValueAxis>

#include <algorithm>

EixosContagem eixosContagem(QChart *grafico, QAbstractSeries *serie)
{
    EixosContagem e;
    e.categorias = new QBarCategoryAxis;
    e.contagem = new QValueAxis;
    // The chart takes ownership of both axes; a series can attach only to an axis its chart
    // already has.
    grafico->addAxis(e.categorias, Qt::AlignBottom);
    grafico->addAxis(e.contagem, Qt::AlignLeft);
    serie->attachAxis(e.categorias);
    serie->attachAxis(e.contagem);
    return e;
}

void ajustarEixoContagem(QValueAxis *eixo, int maior)
{
    // Both divisions round up: 5 gives step 2 and top 6, while 0 still gives the range 0 to 1.
    const int passo = std::max(1, (maior + 3) / 4);
    const int topo = std::max(1, (maior + passo - 1) / passo) * passo;
    eixo->setLabelFormat(QStringLiteral("%d"));
    eixo->setTickType(QValueAxis::TicksDynamic);
    eixo->setTickAnchor(0);
    eixo->setTickInterval(passo);
    eixo->setRange(0, topo);
}
