#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

class Database;

// A small shift on the demo plant, written as the station writes its rows: per box a
// pre-label, and for a recorded box its lot entry and the "Gerado Lote Entrada" log row, for
// a refused one the log row with its error text. On line Linha, day Dia:
//
//   08:05 recorded  78  12.000 kg  lot A        09:02 recorded  78  13.000 kg  lot A
//   08:15 recorded  78  11.500 kg  lot A        09:10 recorded  56  10.000 kg  (read 10.300,
//                                                     label failed: an ERROR_9992 row 5 s on)
//   08:20 refused   ERROR_0008                  09:20 recorded  56  10.000 kg  (read 10.450)
//   08:40 sample    ERROR_0020     lot A        09:30 refused   ERROR_0008
//                                               09:45 refused   ERROR_0009
//                                               09:50 recorded  78  12.000 kg  lot B
//
// Product 56 is packed at its standard weight (10 kg), 78 goes into separation lots: lot A
// (limit 100 kg, 3 samples due) and lot B (limit 100 kg, 3 due). Boxes that must not count:
// one of line OutraLinha on the same day, and on the day before one recorded and one refused
// box of Linha (the latter at 23:59:59, a second before the day).
namespace TurnoDeTeste {

constexpr qint64 Linha = 905;
constexpr qint64 OutraLinha = 904;
inline const QDate Dia{2026, 3, 10};
constexpr qint64 LoteA = 990001;
constexpr qint64 LoteB = 990002;

void gravar(Database &db);

} // namespace TurnoDeTeste
