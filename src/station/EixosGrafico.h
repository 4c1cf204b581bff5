#pragma once

class QAbstractSeries;
class QBarCategoryAxis;
class QChart;
class QValueAxis;

// The axes of the shift panel's bar charts: categories below, counts on the left.
struct EixosContagem
{
    QBarCategoryAxis *categorias = nullptr;
    QValueAxis *contagem = nullptr;
};

// Adds both axes to the chart and attaches the series (already in the chart) to them.
EixosContagem eixosContagem(QChart *grafico, QAbstractSeries *serie);

// A count axis from 0 to at least the largest count, ticks on whole numbers only (a small
// count would otherwise show the same label twice).
void ajustarEixoContagem(QValueAxis *eixo, int maior);
