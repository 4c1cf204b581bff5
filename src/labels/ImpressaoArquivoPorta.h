#pragma once

#include "labels/MensagemEtiqueta.h"

#include <QString>

// Delivers a label print file to a port: its lines joined without separators, then one line
// end. "GENERIC" (any case) goes to the spooler as raw text, "TSPRN" and "PRN" to the printer
// text device, anything else to the port's path in the system's 8-bit encoding.
// Returns true when delivery FAILED; every failure but a missing file is shown through
// mostrar (font 20, error sound).
bool ImprimirArquivoPorta(const QString &arquivo, const QString &porta,
                          const ExibirMensagemEtiqueta &mostrar);
