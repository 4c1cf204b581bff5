#pragma once

#include "ConsultasQuadro.h"

#include <QString>

// Running / idle / stopped, as a tile shows it, from the log rows' times.
namespace EstadoLinha {

// A station that wrote a row within this many seconds is packing.
constexpr int SegundosAtiva = 120;
// Silent for longer than this, a line counts as stopped even without a stopping row.
constexpr int SegundosParada = 1800;

// "running", "idle" or "stopped".
QString estado(const AtividadeDaLinha &atividade, const QDateTime &agora);
// As estado(), but a stopped line without a row since the start of agora's day is
// "notStarted": a line nobody started today is no fault to look at.
QString estadoDoDia(const AtividadeDaLinha &atividade, const QDateTime &agora);

} // namespace EstadoLinha
