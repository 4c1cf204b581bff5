#pragma once

#include <QByteArray>
#include <QString>

// Direct output to a printer port. A port name ("COM1", "LPT1", a device or file path) goes
// through the port-name map to the path written to.

enum class FalhaPorta { Nenhuma, Abrir, Enviar, Fechar };

// Opens the port's path, writes the bytes and closes it; tells which step failed.
FalhaPorta EscreverNaPorta(const QString &porta, const QByteArray &bytes);

// Sends one label text: nothing for a blank text; port "GENERIC" (any case) as a raw spooler
// job to the first printer named like "Generic"; exactly "TSPRN" to the printer text device;
// anything else to the port, as UTF-8 followed by a carriage return and line feed.
// Throws ErroEtiqueta "Problemas ao abrir conexão com a porta <port> da impressora !".
void EnviarTextoImpressora(const QString &texto, const QString &porta);

// Blank means only characters up to the space (control characters included).
QString AparaTexto(const QString &texto);
