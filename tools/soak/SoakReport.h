#pragma once

#include "SoakOptions.h"
#include "SoakStation.h"

#include <QMap>
#include <memory>
#include <vector>

// The end of a soak: the checks run and the figures printed.
class SoakReport
{
public:
    // Returns the exit code: 0 when every check holds, 1 when one fails.
    int finish(const std::vector<std::unique_ptr<SoakStation>> &stations, int soloCycles,
               const SoakOptions &options, qint64 elapsedMs);

    QMap<int, qint64> rssAt, rssEnd; // kB by station
    QMap<int, qint64> pidAt;         // the process measured (a restart starts afresh)
    QStringList notes;
    int printerDownAt = -1;
    QStringList sharedPrinterFiles; // where every station's labels may end up (the spooler)
};

// The q-quantile (0..1) of the values, nearest rank; 0 for none.
double quantile(QList<double> values, double q);
