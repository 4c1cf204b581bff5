/*
 * Draws text line by line with a painter, either into a PDF file when a path is set or on the
 * chosen printer. Without a printer name, the system's default is used.
 */
#include "DispositivoTexto.h"

#include "labels/ImpressoraAtual.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>

bool ImprimirNoDispositivoTexto(const QString &texto)
{
    QPrinter impressora(QPrinter::HighResolution);
    const QString pdf = ImpressoraAtual::arquivoPdf();
    if (!pdf.isEmpty()) {
        impressora.setOutputFormat(QPrinter::PdfFormat);
        impressora.setOutputFileName(pdf);
    } else {
        if (!ImpressoraAtual::nome().isEmpty())
            impressora.setPrinterName(ImpressoraAtual::nome());
        if (!impressora.isValid())
            return false;
    }
    impressora.setDocName(QStringLiteral("Etiqueta"));

    QPainter pintor;
    if (!pintor.begin(&impressora))
        return false;
    const QFont fonte = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    pintor.setFont(fonte);
    // Measured on the printer's device, since its resolution differs from the screen's and screen
    // metrics would give wrong spacing.
    const QFontMetrics metricas(pintor.font(), pintor.device());
    const QRect area = pintor.viewport();
    int y = metricas.ascent();
    // The pair comes first so that "\r\n" counts as one break, not two.
    static const QRegularExpression quebra(QStringLiteral("\r\n|\n|\r"));
    for (const QString &linha : texto.split(quebra)) {
        // y is the baseline of the next line. With height 1000, ascent 80 and spacing 100, ten
        // lines fit at 80 to 980; 1080 starts a new page at 80.
        if (y > area.height()) {
            if (!impressora.newPage()) {
                pintor.end();
                return false;
            }
            y = metricas.ascent();
        }
        pintor.drawText(0, y, linha);
        y += metricas.lineSpacing();
    }
    return pintor.end();
}
