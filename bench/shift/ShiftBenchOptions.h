#pragma once

#include <QString>
#include <QStringList>

// What bench_shift is asked to measure.
struct ShiftBenchOptions
{
    qint64 history = 2'000'000; // boxes of history before today
    int days = 365;             // days the history spreads over
    int day = 5'000;            // boxes today on the measured line
    int refreshes = 50;         // panel refreshes a level
    int reports = 5;            // reports to PDF a level
    QStringList backends{QStringLiteral("sqlite"), QStringLiteral("postgres")};
    QString error;

    static ShiftBenchOptions parse(const QStringList &arguments);
};
