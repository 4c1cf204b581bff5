/*
 * Turns the command line into the settings of a shift benchmark run, starting from the struct's
 * defaults and replacing only what was given. Numbers are checked against a minimum, capped and
 * then narrowed to int, while the backend list is checked by readBackends(). A mistake is returned
 * as text in error, which the caller must look at before using the rest.
 */
#include "ShiftBenchOptions.h"

#include "BenchDatabase.h"

#include <QCommandLineParser>

#include <algorithm>

ShiftBenchOptions ShiftBenchOptions::parse(const QStringList &arguments)
{
    ShiftBenchOptions o;
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "A shift panel's refresh (every figure it reads) and the end-of-shift report to PDF,\n"
        "on the demo plant empty, with a busy day on one line, and with history behind it,\n"
        "on SQLite and on PostgreSQL ($TORVA_TEST_PG). Ratios are against the empty plant."));
    p.addHelpOption();
    p.addOption({QStringLiteral("boxes"), QStringLiteral("boxes of history (2000000)"),
                 QStringLiteral("n")});
    p.addOption({QStringLiteral("days"), QStringLiteral("days of history (365)"),
                 QStringLiteral("n")});
    p.addOption({QStringLiteral("day"), QStringLiteral("boxes today on the line (5000)"),
                 QStringLiteral("n")});
    p.addOption({QStringLiteral("refreshes"), QStringLiteral("panel refreshes a level (50)"),
                 QStringLiteral("n")});
    p.addOption({QStringLiteral("reports"), QStringLiteral("reports to PDF a level (5)"),
                 QStringLiteral("n")});
    p.addOption({QStringLiteral("backends"), QStringLiteral("sqlite,postgres"),
                 QStringLiteral("list")});
    p.process(arguments);
    // An option not given leaves its default alone. With "--days abc" the conversion yields 0 and
    // ok is false, so error becomes "--days takes a number from 1".
    const auto number = [&](const QString &name, qint64 &into, qint64 least) {
        if (!p.isSet(name))
            return;
        bool ok = false;
        into = p.value(name).toLongLong(&ok);
        if (!ok || into < least)
            o.error = QStringLiteral("--%1 takes a number from %2").arg(name).arg(least);
    };
    // The lambda writes through a qint64 reference, so the int fields need wide copies; history is
    // already qint64 and is passed directly.
    qint64 days = o.days, day = o.day, refreshes = o.refreshes, reports = o.reports;
    // Zero is allowed here, unlike the others: it leaves out the level with history.
    number(QStringLiteral("boxes"), o.history, 0);
    number(QStringLiteral("days"), days, 1);
    number(QStringLiteral("day"), day, 1);
    number(QStringLiteral("refreshes"), refreshes, 1);
    number(QStringLiteral("reports"), reports, 1);
    // Capping comes before the cast, so a huge value cannot overflow int: --day 3000000000 becomes
    // 10 000 000, without an error.
    o.days = int(std::min<qint64>(days, 100'000));
    o.day = int(std::min<qint64>(day, 10'000'000));
    o.refreshes = int(std::min<qint64>(refreshes, 1'000'000));
    o.reports = int(std::min<qint64>(reports, 10'000));
    // A mistake here replaces one found in the numbers, as error holds a single message.
    if (p.isSet(QStringLiteral("backends"))) {
        const QString mistake = readBackends(p.value(QStringLiteral("backends")), o.backends);
        if (!mistake.isEmpty())
            o.error = mistake;
    }
    return o;
}
