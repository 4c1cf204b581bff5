#pragma once

#include "shift/ConsultasTurno.h"

#include <QChartView>

class QBarCategoryAxis;
class QBarSet;
class QValueAxis;

// Refusals of the shift by code, largest first. A click on a code's bar chooses that code;
// a click on the chosen code again chooses none.
class GraficoRecusas : public QChartView
{
    Q_OBJECT
public:
    explicit GraficoRecusas(QWidget *parent = nullptr);

    void mostrar(const QVector<RecusasDoCodigo> &recusas);
    void traduzir();

    QBarSet *quantidades() const { return m_quantidades; }
    // The codes in the bars' order.
    QVector<int> codigos() const { return m_codigos; }
    int codigoEscolhido() const { return m_escolhido; }

public slots:
    // -1: every code.
    void escolher(int codigo);

signals:
    void codigoEscolhidoMudou(int codigo);

private:
    void barraClicada(int indice);

    QBarSet *m_quantidades = nullptr;
    QBarCategoryAxis *m_eixoX = nullptr;
    QValueAxis *m_eixoY = nullptr;
    QVector<int> m_codigos;
    int m_escolhido = -1;
};
