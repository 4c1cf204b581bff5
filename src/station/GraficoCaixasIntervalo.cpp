/*
 * Builds a stacked bar chart once and afterwards only refills it. Each call of mostrar replaces
 * both bar sets, the category labels and the count axis, which are matched by position, so they
 * have to be rebuilt together. The texts are set apart in traduzir, so a language change leaves
 * the bars alone.
 */
#include "GraficoCaixasIntervalo.h"

#include "EixosGrafico.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QStackedBarSeries>
#include <QValueAxis>

#include <algorithm>

GraficoCaixasIntervalo::GraficoCaixasIntervalo(QWidget *parent) : QChartView(parent)
{
    setObjectName(QStringLiteral("graficoCaixasIntervalo"));
    setRenderHint(QPainter::Antialiasing);
    auto *grafico = new QChart;
    grafico->legend()->setAlignment(Qt::AlignBottom);
    auto *serie = new QStackedBarSeries;
    m_gravadas = new QBarSet(QString());
    m_gravadas->setColor(QColor(46, 139, 87));
    m_recusadas = new QBarSet(QString());
    m_recusadas->setColor(QColor(255, 117, 117));
    serie->append(m_gravadas);
    serie->append(m_recusadas);
    grafico->addSeries(serie);
    const EixosContagem eixos = eixosContagem(grafico, serie);
    m_eixoX = eixos.categorias;
    m_eixoY = eixos.contagem;
    setChart(grafico);
    // Comes after setChart, because traduzir reaches the title through chart().
    traduzir();
}

void GraficoCaixasIntervalo::traduzir()
{
    chart()->setTitle(tr("Caixas por 10 minutos"));
    m_gravadas->setLabel(tr("Gravadas"));
    m_recusadas->setLabel(tr("Recusadas"));
}

void GraficoCaixasIntervalo::mostrar(const QVector<CaixasNoIntervalo> &intervalos)
{
    m_gravadas->remove(0, m_gravadas->count());
    m_recusadas->remove(0, m_recusadas->count());
    QStringList rotulos;
    int maior = 0;
    for (const CaixasNoIntervalo &c : intervalos) {
        m_gravadas->append(c.gravadas);
        m_recusadas->append(c.recusadas);
        rotulos.append(c.inicio.toString(QStringLiteral("HH:mm")));
        // The axis must fit the whole stack: 40 recorded and 3 refused boxes need a height of 43.
        maior = std::max(maior, c.gravadas + c.recusadas);
    }
    m_eixoX->clear();
    m_eixoX->append(rotulos);
    ajustarEixoContagem(m_eixoY, maior);
}

QStringList GraficoCaixasIntervalo::categorias() const
{
    return m_eixoX->categories();
}
