/*
 * Turns the counters and cycle times of finished station runs into printed figures and an exit
 * code. Each station is reduced to a run record for checkSoak() while its counters go into the
 * totals, so the figures of the stations come out before the database is read. The check runs last
 * and is tried again when the database cannot be read. The exit code rests on the faults of the
 * check and on boxes left unhandled; timings, memory, restarts and resends are printed for the
 * reader and do not fail the soak by themselves.
 */
#include "SoakReport.h"

#include "SoakCheck.h"

#include "db/DbError.h"

#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <cmath>

// Takes the list by value because it sorts its own copy; the caller's order stays. For 150 values
// and q 0.99 the rank is ceil(148.5) = 149, so index 148 is returned. The bound keeps q = 0, whose
// rank is 0, at index 0.
double quantile(QList<double> values, double q)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype rank = qsizetype(std::ceil(q * double(values.size())));
    return values.at(qBound<qsizetype>(0, rank - 1, values.size() - 1));
}

int SoakReport::finish(const std::vector<std::unique_ptr<SoakStation>> &stations, int soloCycles,
                       const SoakOptions &options, qint64 elapsedMs)
{
    QTextStream out(stdout);
    QList<SoakStationRun> runs;
    QList<double> solo, together;
    int restarts = 0, stuck = 0, resent = 0, unfinished = 0, handled = 0;
    double slowest = 0;
    for (size_t s = 0; s < stations.size(); ++s) {
        const SoakStation &st = *stations[s];
        SoakStationRun run;
        run.boxes = st.boxes();
        // Labels printed before a printer outage may still lie in the ".aside" file that
        // setPrinterDown() makes, so both names are searched.
        run.printerFiles << st.printerFile() << st.printerFile() + QStringLiteral(".aside")
                         << sharedPrinterFiles;
        run.kills = st.kills + st.restarts + st.stuck;
        runs.append(run);
        // The first soloCycles times of station 0 were taken while it ran alone; its later ones
        // are pooled with those of the other stations.
        for (int i = 0; i < st.cycleMs.size(); ++i) {
            (s == 0 && i < soloCycles ? solo : together).append(st.cycleMs.at(i));
            slowest = qMax(slowest, st.cycleMs.at(i));
        }
        restarts += st.restarts;
        stuck += st.stuck;
        resent += st.resent;
        handled += st.completed();
        // A box waiting or in hand is not completed: 100 boxes with 97 completed leave 3
        // unfinished.
        if (!st.done())
            unfinished += int(st.boxes().size()) - st.completed();
        // arg() fills the lowest-numbered marker left, so the arguments follow the numbers and not
        // their places in the text.
        out << QStringLiteral("station %1: %2 boxes answered, %3 resent, %4 unplanned restarts, "
                              "%5 without an answer, %7 weighed again, %8 scale plugged in again; runs ended: %6")
                   .arg(s).arg(st.completed()).arg(st.resent).arg(st.restarts).arg(st.stuck)
                   .arg(st.exits.join(QStringLiteral(", ")))
                   .arg(st.reweighed)
                   .arg(st.replugs)
            << Qt::endl;
    }
    // The floor of 1 ms keeps the rate from dividing by zero; 600 boxes in 30000 ms give 20.0
    // boxes/s.
    out << QStringLiteral("%1 boxes answered in %2 s (%3 boxes/s)")
               .arg(handled).arg(double(elapsedMs) / 1000.0, 0, 'f', 1)
               .arg(handled * 1000.0 / double(qMax<qint64>(1, elapsedMs)), 0, 'f', 1)
        << Qt::endl;
    if (!solo.isEmpty())
        out << QStringLiteral("cycle, station 0 alone (%1 boxes): p50 %2 ms, p99 %3 ms")
                   .arg(solo.size()).arg(quantile(solo, 0.5)).arg(quantile(solo, 0.99))
            << Qt::endl;
    out << QStringLiteral("cycle, %1 stations together (%2 boxes): p50 %3 ms, p99 %4 ms, max %5 ms")
               .arg(stations.size()).arg(together.size()).arg(quantile(together, 0.5))
               .arg(quantile(together, 0.99)).arg(slowest)
        << Qt::endl;
    // Skipped when the solo p99 is 0, which would be the divisor. 120 ms together against 80 ms
    // alone prints 1.50.
    if (!solo.isEmpty() && quantile(solo, 0.99) > 0)
        out << QStringLiteral("cycle p99 ratio, together / alone: %1")
                   .arg(quantile(together, 0.99) / quantile(solo, 0.99), 0, 'f', 2)
            << Qt::endl;
    // Growth is relative to the first reading: 50000 kB rising to 51000 kB is 2.0 %. A first
    // reading of 0 prints 0.0 instead of dividing by it.
    for (auto it = rssAt.cbegin(); it != rssAt.cend(); ++it)
        out << QStringLiteral("station %1 resident memory: %2 kB after %3 boxes, %4 kB at the end"
                              " (%5 %)")
                   .arg(it.key()).arg(it.value()).arg(options.rssAt).arg(rssEnd.value(it.key()))
                   .arg(it.value() > 0 ? 100.0 * double(rssEnd.value(it.key()) - it.value())
                                             / double(it.value())
                                       : 0.0,
                        0, 'f', 1)
            << Qt::endl;
    for (const QString &n : std::as_const(notes))
        out << "note: " << n << Qt::endl;

    SoakCheckResult r;
    // The soak's own connection may have seen the server go away; the data layer connects
    // again on the next statement.
    for (int attempt = 1;; ++attempt) {
        try {
            r = checkSoak(runs);
            break;
        } catch (const DbError &e) {
            // The third failure ends the report with 1: a soak whose database cannot be read has
            // not passed.
            if (attempt == 3) {
                out << "soak: the check could not read the database: " << e.message() << Qt::endl;
                return 1;
            }
            QThread::sleep(1);
        }
    }
    out << QStringLiteral("database: %1 boxes recorded, %2 refusal/failure rows, %3 label-not-"
                          "printed rows, %4 lots, %7 good boxes set aside as samples; port files: labels of %5"
                          " recorded boxes (%6 lost to a kill)")
               .arg(r.recorded).arg(r.refusedRows).arg(r.labelNotPrintedRows).arg(r.lots)
               .arg(r.labels).arg(r.labelsLostToKills).arg(r.sampled)
        << Qt::endl;
    out << QStringLiteral("lost %1, doubled %2, unplanned restarts %3, without an answer %4, "
                          "resent %5, not handled %6")
               .arg(r.lost).arg(r.doubled).arg(restarts).arg(stuck).arg(resent).arg(unfinished)
        << Qt::endl;
    QStringList faults = r.faults;
    if (unfinished > 0)
        faults << QStringLiteral("%1 boxes were never handled").arg(unfinished);
    for (const QString &f : std::as_const(faults).mid(0, 40))
        out << "FAULT: " << f << Qt::endl;
    // With 45 faults, 40 are listed and this line reports 5 more.
    if (faults.size() > 40)
        out << "FAULT: ... and " << faults.size() - 40 << " more" << Qt::endl;
    out << (faults.isEmpty() ? "soak: every check holds" : "soak: CHECKS FAILED") << Qt::endl;
    return faults.isEmpty() ? 0 : 1;
}
