#pragma once

#include "shift/ConsultasTurno.h"

#include <QChartView>

class QBarCategoryAxis;
class QBarSet;
class QLineSeries;
class QValueAxis;

// Histogram of the current order item's net weights, with the item's minimum, maximum and
// (standard weight) target as vertical lines.
class GraficoPesos : public QChartView
{
    Q_OBJECT
public:
    explicit GraficoPesos(QWidget *parent = nullptr);

    void mostrar(const PesosDoItem &pesos, const HistogramaPesos &histograma);
    void traduzir();

    QBarSet *faixas() const { return m_faixas; }
    QLineSeries *minimo() const { return m_minimo; }
    QLineSeries *maximo() const { return m_maximo; }
    QLineSeries *alvo() const { return m_alvo; }
    // Where a weight falls on the lines' axis: bin i spans i - 0.5 to i + 0.5.
    static double posicao(const HistogramaPesos &histograma, double peso);

private:
    void linhaVertical(QLineSeries *linha, double x, double altura);

    QBarSet *m_faixas = nullptr;
    QLineSeries *m_minimo = nullptr;
    QLineSeries *m_maximo = nullptr;
    QLineSeries *m_alvo = nullptr;
    QBarCategoryAxis *m_eixoFaixas = nullptr;
    QValueAxis *m_eixoLinhas = nullptr;
    QValueAxis *m_eixoY = nullptr;
    QString m_produto;
    // The weights the bins cover, for the title.
    double m_desenhoInicio = 0;
    double m_desenhoFim = 0;
};
