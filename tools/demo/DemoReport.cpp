#include "DemoReport.h"

#include "Monitor.h"

#include <QFileInfo>

namespace {

QString celula(const QString &texto, int largura)
{
    return texto.leftJustified(largura, QLatin1Char(' '), true);
}

QString veredito(const ResultadoCaixa &r)
{
    if (!r.falha.isEmpty())
        return QStringLiteral("CHAIN FAILED: ") + r.falha;
    if (!r.erro.isEmpty())
        return QStringLiteral("refused ") + r.erro;
    return QStringLiteral("recorded, box ") + r.numeroCaixa;
}

QString peso(const ResultadoCaixa &r)
{
    if (r.pesoBruto <= 0)
        return QStringLiteral("-");
    QString t = QString::number(r.pesoBruto, 'f', 3);
    if (r.pesoLiquido > 0)
        t += QStringLiteral(" / ") + QString::number(r.pesoLiquido, 'f', 3);
    return t;
}

} // namespace

void DemoReport::imprimir(const QList<ResultadoCaixa> &resultados, const QString &porta,
                          const QString &arquivoPorta, const QString &pastaSaida,
                          int mensagensMostradas)
{
    Monitor::plain();
    Monitor::plain(QStringLiteral("Summary (weights in kg: gross as weighed / net after the "
                                  "packaging tare)"));
    const QString cabecalho = celula(QStringLiteral("#"), 3) + celula(QStringLiteral("kind"), 31)
                              + celula(QStringLiteral("pre-label"), 11)
                              + celula(QStringLiteral("weight"), 17)
                              + celula(QStringLiteral("label file"), 26)
                              + celula(QStringLiteral("bytes"), 7) + QStringLiteral("verdict");
    Monitor::plain(cabecalho);
    Monitor::plain(QString(cabecalho.size() + 20, QLatin1Char('-')));
    int gravadas = 0;
    int recusadas = 0;
    int falhas = 0;
    for (const ResultadoCaixa &r : resultados) {
        if (!r.falha.isEmpty())
            ++falhas;
        else if (r.erro.isEmpty())
            ++gravadas;
        else
            ++recusadas;
        Monitor::plain(celula(QString::number(r.plano.numero), 3)
                       + celula(descricaoTipo(r.plano.tipo), 31)
                       + celula(QString::number(r.plano.preEtiqueta), 11) + celula(peso(r), 17)
                       + celula(r.arquivoEtiqueta.isEmpty()
                                    ? QStringLiteral("-")
                                    : QFileInfo(r.arquivoEtiqueta).fileName(),
                                26)
                       + celula(r.bytesEtiqueta ? QString::number(r.bytesEtiqueta)
                                                : QStringLiteral("-"),
                                7)
                       + veredito(r));
    }
    Monitor::plain();
    Monitor::plain(QStringLiteral("%1 boxes: %2 recorded with a label, %3 refused, %4 chain "
                                  "failures; %5 message boxes answered by the demo.")
                       .arg(resultados.size())
                       .arg(gravadas)
                       .arg(recusadas)
                       .arg(falhas)
                       .arg(mensagensMostradas));
    Monitor::plain(QStringLiteral("Labels: printer port ") + porta + QStringLiteral(" -> ")
                   + arquivoPorta + QStringLiteral(" (every label, in order; a copy of each "
                                                   "box's label is in ")
                   + pastaSaida + QStringLiteral(")"));
    Monitor::plain(QStringLiteral("Records: torva_pcp.lote_entrada (recorded boxes) and "
                                  "torva_pcp.producao_automatica (one row per box)."));
    Monitor::plain(QStringLiteral("The checks above are the demo's own short version of the "
                                  "station's rules (pre-label, line, order item, weight and "
                                  "piece limits; a stable weight within the window)."));
}
