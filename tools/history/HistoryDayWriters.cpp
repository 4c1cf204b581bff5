/*
 * Writes the planned days from one or more threads and adds up the rows. write keeps a Shared on
 * its stack and starts the writers; each runs the preparing statements, then writeChunk until that
 * returns false, then the closing statements. Days are handed out through the atomic nextDay, and
 * counts is guarded by the mutex. A chunk's counts are added after its commit, so progress does
 * not show rows that were rolled back.
 */
#include "HistoryDayWriters.h"

#include "HistoryConnections.h"
#include "HistoryPlan.h"
#include "HistoryStatements.h"

#include "db/Database.h"
#include "db/DbError.h"

#include <QMutex>
#include <QSqlQuery>

#include <algorithm>
#include <atomic>

namespace {

using HistoryConnections::exec;

// A sample row counts twice, as a sample and as a pre-label. Boxes are counted from Records alone,
// so lot entries add nothing. Without a default case a compiler can warn when Table gains a value.
void add(HistoryCounts &c, HistoryStatements::Table t, qint64 rows)
{
    using T = HistoryStatements::Table;
    switch (t) {
    case T::Orders: c.orders += rows; break;
    case T::Items: c.items += rows; break;
    case T::PreLabels: c.preLabels += rows; break;
    case T::Samples: c.samples += rows; c.preLabels += rows; break;
    case T::Lots: c.lots += rows; break;
    case T::LotEntries: break;
    case T::Records: c.boxes += rows; break;
    case T::Refusals:
    case T::SampleRefusals: c.refused += rows; break;
    case T::SlaughterLots: break;
    case T::Carcasses: c.carcasses += rows; break;
    case T::Deboning: c.deboningWeighings += rows; break;
    }
}

void add(HistoryCounts &to, const HistoryCounts &c)
{
    to.boxes += c.boxes;
    to.refused += c.refused;
    to.samples += c.samples;
    to.orders += c.orders;
    to.items += c.items;
    to.lots += c.lots;
    to.preLabels += c.preLabels;
    to.carcasses += c.carcasses;
    to.deboningWeighings += c.deboningWeighings;
}

// What the writers share.
struct Shared
{
    Shared(Database &d, const HistoryPlan &p, const HistoryStatements &st, qint64 largest,
           qint64 chunk)
        : db(d), plan(p), statements(st), largestDay(largest), chunkBoxes(chunk)
    {
    }

    Database &db;
    const HistoryPlan &plan;
    const HistoryStatements &statements;
    qint64 largestDay;
    qint64 chunkBoxes;
    std::atomic<int> nextDay{0};
    QMutex mutex; // guards counts
    HistoryCounts counts;
};

// One chunk of days in one transaction; false when no day was left.
bool writeChunk(Shared &s, QSqlQuery &q, const std::atomic<bool> &stop)
{
    HistoryCounts chunk;
    qint64 boxes = 0;
    bool wrote = false;
    s.db.startTransaction();
    try {
        // The size is tested between days, so a day is not split: at 100,000 boxes a day, a chunk
        // of 250,000 takes three days and commits 300,000. When another writer's failure sets
        // stop, the loop ends and the whole days written so far are still committed.
        while (boxes < s.chunkBoxes && !stop) {
            const int day = s.nextDay.fetch_add(1);
            if (day >= s.plan.days().size())
                break;
            for (const HistoryStatements::Statement &st : s.statements.day(day))
                add(chunk, st.table, exec(q, st.sql));
            boxes += s.plan.days().at(day).boxes;
            // Kept apart from boxes, since a chunk made only of days without boxes must not end
            // the writer's loop.
            wrote = true;
        }
        s.db.commit();
    } catch (...) {
        s.db.rollback();
        throw;
    }
    QMutexLocker lock(&s.mutex);
    add(s.counts, chunk);
    return wrote;
}

void runWriter(Shared &s, QSqlQuery &q, const std::atomic<bool> &stop)
{
    for (const QString &sql : s.statements.prepare(s.largestDay))
        exec(q, sql);
    while (!stop && writeChunk(s, q, stop)) {
    }
    // The connection serves other threads of the program after this one.
    for (const QString &sql : s.statements.endSession())
        exec(q, sql);
}

} // namespace

HistoryCounts HistoryDayWriters::write(Database &db, const HistoryPlan &plan,
                                       const HistoryStatements &statements, qint64 largestDay,
                                       int writers, qint64 chunkBoxes, const Progress &progress)
{
    // With a chunk of 0 the loop in writeChunk would take no day, and nothing would be written.
    Shared s(db, plan, statements, largestDay, std::max<qint64>(1, chunkBoxes));
    qint64 reported = -1;
    // Called on the caller's thread as run's poll, and once more after run for the final total,
    // which a fill shorter than one poll interval depends on. The lock is released before progress
    // is called, so a slow callback does not hold up the writers.
    const auto report = [&] {
        qint64 done = 0;
        {
            QMutexLocker lock(&s.mutex);
            done = s.counts.boxes;
        }
        if (progress && done != reported)
            progress(done, plan.boxes());
        reported = done;
    };
    HistoryConnections::run(
        db, writers,
        [&s](QSqlQuery &q, const std::atomic<bool> &stop) { runWriter(s, q, stop); }, report);
    report();
    return s.counts;
}
