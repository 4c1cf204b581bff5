#pragma once

#include "SoakPlan.h"
#include "SoakStation.h"

#include <QStringList>

class Database;

// The demo plant made ready for a soak: the serial line's weighing window, its pre-labels
// for every station, and the devices of the demo station. Raises DbError.
namespace SoakPlant {

constexpr int Line = 905;
constexpr int Company = 1;
inline const QString Station = QStringLiteral("DEMO");

struct Prepared
{
    QStringList products; // product code of each item of the line's order
    SoakDevices devices;
};

Prepared prepare(Database &db, int stations, int boxesPerStation, int weighingMs);

} // namespace SoakPlant
