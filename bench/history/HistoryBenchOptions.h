#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// What bench_history is asked to measure.
struct HistoryBenchOptions
{
    QVector<qint64> levels{0, 2'000'000, 10'000'000}; // boxes of history, ascending
    int boxes = 200;      // boxes through the cycle at each level
    int gridRuns = 20;    // refreshes of the day grid at each level
    int shift = 20'000;   // boxes of the long shift (0: none)
    int days = 365;       // days the history spreads over
    QStringList backends{QStringLiteral("sqlite"), QStringLiteral("postgres")};
    QString error;

    static HistoryBenchOptions parse(const QStringList &arguments);
};
