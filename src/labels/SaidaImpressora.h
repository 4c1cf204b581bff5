#pragma once

#include <QByteArray>
#include <QString>

// Direct output to a printer port. A port name ("COM1", "LPT1", a device or file path) goes
// through the port-name map to the path written to.

enum class FalhaPorta { Nenhuma, Abrir, Enviar, Fechar };

// Opens the port's path, writes the bytes and closes it; tells which step failed. Never
// blocks for longer than prazoEscritaPortaMs() in all: a port nobody reads (a printer off line,
// a pipe without its reader) fails the label instead of holding the line and its stop.
FalhaPorta EscreverNaPorta(const QString &porta, const QByteArray &bytes);

// How long a label may take to reach a port, in milliseconds: the environment variable
// TORVA_PRINT_TIMEOUT_MS, else "print_timeout_ms" under [labels] in torvapcp.ini beside the
// executable, else 3000. A value that is not a whole number from 100 to 600 000 is ignored.
int prazoEscritaPortaMs();

// Sends one label text: nothing for a blank text; port "GENERIC" (any case) as a raw spooler
// job to the first printer named like "Generic"; exactly "TSPRN" to the printer text device;
// anything else to the port, as UTF-8 followed by a carriage return and line feed.
// Throws ErroEtiqueta "Problemas ao abrir conexão com a porta <port> da impressora !".
void EnviarTextoImpressora(const QString &texto, const QString &porta);

// Blank means only characters up to the space (control characters included).
QString AparaTexto(const QString &texto);
