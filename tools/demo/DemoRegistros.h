#pragma once

#include "DemoReport.h"

#include <QTextStream>
#include <functional>

// What both demo runs (serial and conveyor) share: waiting while events are served, and the
// station's verdict read back from its own log rows.
namespace DemoRegistros {

QTextStream &err();

// Serves events until pronto() or the time is up.
bool aguardar(int ms, const std::function<bool()> &pronto);

// The newest log row of the station so far.
qint64 ultimoRegistro();

// The station's rows written after `desde`.
void lerVeredito(ResultadoCaixa &r, qint64 desde);

} // namespace DemoRegistros
