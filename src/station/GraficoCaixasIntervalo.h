/*
 * Keeps pointers to the chart's bar sets and axes, so that new figures or texts can be put in
 * place without building the chart again.
 */
#pragma once

#include "shift/ConsultasTurno.h"

#include <QChartView>

class QBarCategoryAxis;
class QBarSet;
class QValueAxis;

// Boxes per interval of the shift, recorded and refused stacked.
class GraficoCaixasIntervalo : public QChartView
{
    Q_OBJECT
public:
    explicit GraficoCaixasIntervalo(QWidget *parent = nullptr);

    // Replaces what was shown; an empty list leaves no bars.
    void mostrar(const QVector<CaixasNoIntervalo> &intervalos);
    void traduzir();

    QBarSet *gravadas() const { return m_gravadas; }
    QBarSet *recusadas() const { return m_recusadas; }
    QStringList categorias() const;

private:
    QBarSet *m_gravadas = nullptr;
    QBarSet *m_recusadas = nullptr;
    QBarCategoryAxis *m_eixoX = nullptr;
    QValueAxis *m_eixoY = nullptr;
};
