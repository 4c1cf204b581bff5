/*
 * Shows one bar per refusal code and keeps one code chosen, or -1 for none. Clicks and refreshed
 * data both go through escolher, which marks the bar and reports the change. m_codigos holds the
 * codes in bar order, and it is what turns a clicked bar's index back into a code.
 */
#include "GraficoRecusas.h"

#include "EixosGrafico.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QValueAxis>

#include <algorithm>

GraficoRecusas::GraficoRecusas(QWidget *parent) : QChartView(parent)
{
    setObjectName(QStringLiteral("graficoRecusas"));
    setRenderHint(QPainter::Antialiasing);
    auto *grafico = new QChart;
    grafico->legend()->hide();
    auto *serie = new QBarSeries;
    m_quantidades = new QBarSet(QString());
    m_quantidades->setColor(QColor(255, 117, 117));
    serie->append(m_quantidades);
    grafico->addSeries(serie);
    const EixosContagem eixos = eixosContagem(grafico, serie);
    m_eixoX = eixos.categorias;
    m_eixoY = eixos.contagem;
    setChart(grafico);
    connect(m_quantidades, &QBarSet::clicked, this, &GraficoRecusas::barraClicada);
    traduzir();
}

void GraficoRecusas::traduzir()
{
    chart()->setTitle(tr("Recusas por código"));
    m_quantidades->setLabel(tr("Recusas"));
}

void GraficoRecusas::mostrar(const QVector<RecusasDoCodigo> &recusas)
{
    m_quantidades->remove(0, m_quantidades->count());
    m_codigos.clear();
    QStringList rotulos;
    int maior = 0;
    for (const RecusasDoCodigo &r : recusas) {
        m_quantidades->append(r.quantidade);
        m_codigos.append(r.codigo);
        // Padded to four digits: code 4 is labelled 0004.
        rotulos.append(QStringLiteral("%1").arg(r.codigo, 4, 10, QLatin1Char('0')));
        maior = std::max(maior, r.quantidade);
    }
    m_eixoX->clear();
    m_eixoX->append(rotulos);
    ajustarEixoContagem(m_eixoY, maior);
    // The choice stays while its code has refusals (another line or day may have none).
    escolher(m_codigos.contains(m_escolhido) ? m_escolhido : -1);
}

void GraficoRecusas::barraClicada(int indice)
{
    // The index comes from the chart, so it is checked against the codes before it is used.
    if (indice < 0 || indice >= m_codigos.size())
        return;
    const int codigo = m_codigos.at(indice);
    escolher(codigo == m_escolhido ? -1 : codigo);
}

void GraficoRecusas::escolher(int codigo)
{
    // Compared before the member is overwritten. The marking is redone even for the same code,
    // since mostrar has rebuilt the bars, but the signal goes out only on a real change.
    const bool mudou = codigo != m_escolhido;
    m_escolhido = codigo;
    // Every bar is unmarked first, so at most one stays selected; -1 or a code without a bar
    // leaves none.
    for (int i = 0; i < m_codigos.size(); ++i)
        m_quantidades->deselectBar(i);
    const int indice = int(m_codigos.indexOf(codigo));
    if (indice >= 0)
        m_quantidades->selectBar(indice);
    if (mudou)
        emit codigoEscolhidoMudou(codigo);
}
