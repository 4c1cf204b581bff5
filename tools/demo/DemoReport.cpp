/*
 * Prints the end of the run from the collected results: a verdict per box, the labels found in the
 * printer file, and the totals. Both the verdict and the totals rest on the logged message texts,
 * so a change in the station's wording has to be followed in both places.
 */
#include "DemoReport.h"

#include "Monitor.h"

#include <QFile>

namespace {

// The missing answer is tested first, so a box that timed out is reported that way even if rows
// were logged for it.
QString veredito(const ResultadoCaixa &r)
{
    if (!r.respondeu)
        return QStringLiteral("no answer from the station");
    if (r.mensagens.isEmpty())
        return QStringLiteral("nothing recorded (no new box)");
    QStringList partes;
    for (const QString &m : r.mensagens) {
        // Only this exact text means a recorded box. Any other message is shown as a refusal, led
        // by its first ten characters, the length of a code such as ERROR_9992.
        if (m == QLatin1String("Gerado Lote Entrada"))
            partes << QStringLiteral("recorded, box ") + r.numeroCaixa
                          + QStringLiteral(", net ") + QString::number(r.pesoLiquido, 'f', 3)
                          + QStringLiteral(" kg");
        else
            partes << QStringLiteral("refused ") + m.left(10) + QStringLiteral(": ") + m;
    }
    return partes.join(QStringLiteral("; "));
}

} // namespace

void DemoReport::imprimir(const QList<ResultadoCaixa> &resultados, const QString &porta,
                          const QString &arquivoPorta, int mensagensMostradas)
{
    int gravadas = 0, recusadas = 0, semEtiqueta = 0, semResposta = 0, ignoradas = 0;
    Monitor::plain();
    Monitor::plain(QStringLiteral("Batch summary (verdicts from the station's log rows):"));
    for (const ResultadoCaixa &r : resultados) {
        Monitor::plain(QStringLiteral("  box %1 %2, pre-label %3: %4")
                           .arg(r.plano.numero)
                           .arg(descricaoTipo(r.plano.tipo))
                           .arg(r.plano.preEtiqueta)
                           .arg(veredito(r)));
        // Each box lands in exactly one counter, so the five add up to the number of results. A
        // box with both "Gerado Lote Entrada" and a message containing ERROR_9992 counts as
        // recorded without a label, not as refused.
        if (!r.respondeu)
            ++semResposta;
        else if (r.mensagens.isEmpty())
            ++ignoradas;
        else if (r.mensagens.contains(QStringLiteral("Gerado Lote Entrada")))
            r.mensagens.filter(QStringLiteral("ERROR_9992")).isEmpty() ? ++gravadas : ++semEtiqueta;
        else
            ++recusadas;
    }
    // If the file cannot be opened, bytes stays empty and the summary shows 0 labels and 0 bytes.
    QFile f(arquivoPorta);
    QByteArray bytes;
    if (f.open(QIODevice::ReadOnly))
        bytes = f.readAll();
    // ^XA opens a label format in ZPL, so counting it counts the labels.
    Monitor::plain(QStringLiteral("Labels sent to %1 (%2): %3 labels, %4 bytes")
                       .arg(porta, arquivoPorta)
                       .arg(bytes.count("^XA"))
                       .arg(bytes.size()));
    Monitor::plain(QStringLiteral("Messages shown to the operator: %1").arg(mensagensMostradas));
    // The total is the number of boxes run, which is below the planned batch if the station ended
    // early. Ignored boxes are mentioned only when there are some.
    Monitor::plain(QStringLiteral("%1 boxes: %2 recorded with a label, %3 refused, %4 recorded"
                                  " without a label, %5 without an answer")
                       .arg(resultados.size())
                       .arg(gravadas)
                       .arg(recusadas)
                       .arg(semEtiqueta)
                       .arg(semResposta)
                       + (ignoradas ? QStringLiteral(", %1 repeated texts ignored").arg(ignoradas)
                                    : QString()));
}
