#pragma once

#include <QString>

// The application's current printer: where text-device output ("TSPRN", "PRN") and spooled
// jobs without a printer name go. Empty name: the spooler's default destination. A raw job
// sent by name fragment makes the matched printer current for every later job.
namespace ImpressoraAtual {

QString nome();
void definir(const QString &nomeImpressora);

// When set, text-device output is written to this PDF file instead of a printer.
QString arquivoPdf();
void definirArquivoPdf(const QString &caminho);

} // namespace ImpressoraAtual
