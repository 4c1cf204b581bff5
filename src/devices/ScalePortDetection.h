#pragma once

#include "TParametrizacaoPeriferico.h"

#include <QString>

class QSerialPort;

// When the scale item asks for it (detectar_porta_serial 1): checks that the scale answers on
// the port as named now, else looks for it on COM1..COM20 and, when found under another name
// than the configured one, stores that name on the scale item. The port stays open on the
// name found. Database errors pass to the caller.
void DetectarPortaSerialBalanca(const TParametrizacaoPeriferico &parametros, QSerialPort *port);

// Stores the port name on the scale item id_parametro_balanca_item (server procedure), so the
// next start opens the right port at once. An empty name is ignored.
void GravarPortaSerialDetectada(const TParametrizacaoPeriferico &parametros,
                                const QString &nomePorta);
