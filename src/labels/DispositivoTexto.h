#pragma once

#include <QString>

// The printer text device: the text printed as a plain document (fixed-pitch font, one line
// per text line) on the application's current printer. False when the printer cannot be
// opened or the document cannot be written.
bool ImprimirNoDispositivoTexto(const QString &texto);
