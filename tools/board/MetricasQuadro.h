#pragma once

#include <QByteArray>

class Database;

// The plant for a monitoring system, in the Prometheus text format: per line today's boxes
// recorded and refused, kg, the age of the last box and the state, refusals per code, the
// integration mode and the pending log entries. Read from the same statements as the tiles,
// at the time of the scrape. Throws DbError.
namespace MetricasQuadro {

QByteArray texto(Database &db, int empresa);

constexpr const char *TipoConteudo = "text/plain; version=0.0.4; charset=utf-8";

} // namespace MetricasQuadro
