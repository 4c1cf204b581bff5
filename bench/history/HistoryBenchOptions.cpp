/*
 * Turns the bench's command line into options: parsing starts from the struct's defaults,
 * overwrites what was given and checks it. A bad value does not stop the parsing but leaves a
 * message in error, so the other fields count only while error is empty. With several mistakes the
 * last one found is reported.
 */
#include "HistoryBenchOptions.h"

#include "BenchDatabase.h"

#include <QCommandLineParser>
#include <algorithm>

HistoryBenchOptions HistoryBenchOptions::parse(const QStringList &arguments)
{
    HistoryBenchOptions o;
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "The station's cycle and its window's day grid on the demo plant with more and more\n"
        "history, and the pace over one long shift, on SQLite and on PostgreSQL\n"
        "($TORVA_TEST_PG). Ratios are against the empty plant of the same run."));
    p.addHelpOption();
    p.addOption({QStringLiteral("levels"),
                 QStringLiteral("boxes of history, ascending (0,2000000,10000000)"),
                 QStringLiteral("list")});
    p.addOption({QStringLiteral("boxes"), QStringLiteral("boxes through the cycle a level (200)"),
                 QStringLiteral("n")});
    p.addOption({QStringLiteral("grid-runs"), QStringLiteral("grid refreshes a level (20)"),
                 QStringLiteral("n")});
    p.addOption({QStringLiteral("shift"),
                 QStringLiteral("boxes of the long shift on the empty plant, 0 for none (20000)"),
                 QStringLiteral("n")});
    p.addOption({QStringLiteral("days"), QStringLiteral("days of history (365)"),
                 QStringLiteral("n")});
    p.addOption({QStringLiteral("backends"), QStringLiteral("sqlite,postgres"),
                 QStringLiteral("list")});
    // Ends the process itself on --help or an unknown option, so the code below runs only for
    // options declared above.
    p.process(arguments);
    // An option left out keeps its default. The value is stored before it is checked: --boxes 0
    // writes 0, then fails against 1 and sets error.
    auto number = [&](const QString &name, int &into, int least) {
        if (!p.isSet(name))
            return;
        bool ok = false;
        into = p.value(name).toInt(&ok);
        if (!ok || into < least)
            o.error = QStringLiteral("--%1 takes a number from %2").arg(name).arg(least);
    };
    number(QStringLiteral("boxes"), o.boxes, 1);
    number(QStringLiteral("grid-runs"), o.gridRuns, 1);
    number(QStringLiteral("shift"), o.shift, 0);
    number(QStringLiteral("days"), o.days, 1);
    if (p.isSet(QStringLiteral("levels"))) {
        o.levels.clear();
        for (const QString &t : p.value(QStringLiteral("levels")).split(QLatin1Char(','))) {
            bool ok = false;
            // An empty part, as in 0,,5, fails the conversion and is refused like any other
            // non-number.
            o.levels.append(t.trimmed().toLongLong(&ok));
            if (!ok || o.levels.last() < 0)
                o.error = QStringLiteral("--levels takes box counts such as 0,200000");
        }
        // runBackend only adds the difference to the history already filled, so no level may be
        // smaller than the one before. Equal neighbours pass; the second runs without a fill.
        if (!std::is_sorted(o.levels.begin(), o.levels.end()))
            o.error = QStringLiteral("--levels must go up");
    }
    if (p.isSet(QStringLiteral("backends"))) {
        const QString mistake = readBackends(p.value(QStringLiteral("backends")), o.backends);
        if (!mistake.isEmpty())
            o.error = mistake;
    }
    return o;
}
