/*
 * Draws weight bins as bars and the item's limits and target as vertical lines on a second,
 * numeric horizontal axis laid over the bins. mostrar fills the bars first, then scales the axes,
 * then draws the lines to the height the count axis ended up with. It finishes with traduzir,
 * which builds the title from the product and range just stored.
 */
#include "GraficoPesos.h"

#include "EixosGrafico.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QLineSeries>
#include <QLocale>
#include <QPen>
#include <QValueAxis>

#include <algorithm>

namespace {

QLineSeries *novaLinha(const QColor &cor, Qt::PenStyle estilo)
{
    auto *linha = new QLineSeries;
    QPen caneta(cor);
    caneta.setWidth(2);
    caneta.setStyle(estilo);
    linha->setPen(caneta);
    return linha;
}

} // namespace

GraficoPesos::GraficoPesos(QWidget *parent) : QChartView(parent)
{
    setObjectName(QStringLiteral("graficoPesos"));
    setRenderHint(QPainter::Antialiasing);
    auto *grafico = new QChart;
    grafico->legend()->setAlignment(Qt::AlignBottom);
    auto *barras = new QBarSeries;
    // Full width makes neighbouring bars touch, so that a bar covers exactly its bin and a line's
    // place inside it can be read.
    barras->setBarWidth(1.0);
    m_faixas = new QBarSet(QString());
    m_faixas->setColor(QColor(70, 130, 180));
    barras->append(m_faixas);
    m_minimo = novaLinha(QColor(204, 0, 0), Qt::DashLine);
    m_maximo = novaLinha(QColor(204, 0, 0), Qt::DashLine);
    m_alvo = novaLinha(QColor(0, 128, 0), Qt::SolidLine);
    grafico->addSeries(barras);
    grafico->addSeries(m_minimo);
    grafico->addSeries(m_maximo);
    grafico->addSeries(m_alvo);

    m_eixoFaixas = new QBarCategoryAxis;
    // Twenty bins' labels do not fit beside the grid: the title gives the drawn range.
    m_eixoFaixas->setLabelsVisible(false);
    // The limit lines need a numeric axis; it lies over the bins' axis, hidden.
    m_eixoLinhas = new QValueAxis;
    m_eixoLinhas->setVisible(false);
    m_eixoY = new QValueAxis;
    grafico->addAxis(m_eixoFaixas, Qt::AlignBottom);
    grafico->addAxis(m_eixoLinhas, Qt::AlignBottom);
    grafico->addAxis(m_eixoY, Qt::AlignLeft);
    barras->attachAxis(m_eixoFaixas);
    barras->attachAxis(m_eixoY);
    for (QLineSeries *l : {m_minimo, m_maximo, m_alvo}) {
        l->attachAxis(m_eixoLinhas);
        l->attachAxis(m_eixoY);
    }
    setChart(grafico);
    traduzir();
}

void GraficoPesos::traduzir()
{
    QString titulo = m_produto.isEmpty() ? tr("Pesos do item")
                                         : tr("Pesos do item: %1").arg(m_produto);
    // Without bins there is no range to name, so the title keeps to the item alone.
    if (m_faixas->count() > 0) {
        const QLocale local;
        titulo += QStringLiteral("<br>")
                  + tr("Peso líquido: %1 a %2 kg")
                        .arg(local.toString(m_desenhoInicio, 'f', 3),
                             local.toString(m_desenhoFim, 'f', 3));
    }
    chart()->setTitle(titulo);
    m_faixas->setLabel(tr("Caixas"));
    m_minimo->setName(tr("Mínimo"));
    m_maximo->setName(tr("Máximo"));
    m_alvo->setName(tr("Peso padrão"));
}

// Bars are centred on whole numbers, hence the half step back. With bins of 0.5 kg from 10 kg,
// 11.25 kg gives 2.5 - 0.5 = 2.0, the middle of bin 2 (11.0 to 11.5 kg). A width of 0 or less
// gives 0 instead of a division by zero.
double GraficoPesos::posicao(const HistogramaPesos &histograma, double peso)
{
    return histograma.largura > 0 ? (peso - histograma.inicio) / histograma.largura - 0.5 : 0;
}

void GraficoPesos::linhaVertical(QLineSeries *linha, double x, double altura)
{
    linha->clear();
    linha->append(x, 0);
    linha->append(x, altura);
}

void GraficoPesos::mostrar(const PesosDoItem &pesos, const HistogramaPesos &histograma)
{
    m_produto = pesos.idItem == 0 ? QString()
                                  : pesos.codigoProduto + QStringLiteral(" - ") + pesos.descricao;
    m_faixas->remove(0, m_faixas->count());
    QStringList rotulos;
    int maior = 0;
    const QLocale local;
    for (int i = 0; i < histograma.faixas.size(); ++i) {
        m_faixas->append(histograma.faixas.at(i));
        rotulos.append(local.toString(histograma.inicio + i * histograma.largura, 'f', 2));
        maior = std::max(maior, histograma.faixas.at(i));
    }
    m_eixoFaixas->clear();
    m_eixoFaixas->append(rotulos);
    const int n = int(histograma.faixas.size());
    m_desenhoInicio = histograma.inicio;
    m_desenhoFim = histograma.inicio + n * histograma.largura;
    // Matches the bars' extent: 20 bins span -0.5 to 19.5, the same scale posicao uses.
    m_eixoLinhas->setRange(-0.5, std::max(0, n) - 0.5);
    ajustarEixoContagem(m_eixoY, maior);
    // Read after the axis was adjusted, so that the lines reach its top.
    const double altura = m_eixoY->max();
    // Cleared in any case, so that a line of the previous item does not stay when this one has
    // none.
    m_minimo->clear();
    m_maximo->clear();
    m_alvo->clear();
    // Equal or reversed limits draw neither line.
    if (n > 0 && pesos.maximo > pesos.minimo) {
        linhaVertical(m_minimo, posicao(histograma, pesos.minimo), altura);
        linhaVertical(m_maximo, posicao(histograma, pesos.maximo), altura);
    }
    if (n > 0 && pesos.pesoPadrao && !pesos.alvo.isNull())
        linhaVertical(m_alvo, posicao(histograma, pesos.alvo.toDouble()), altura);
    traduzir();
}
