/*
 * Carries out a whole fill in a fixed order: read the plant, plan the days, reserve keys, drop
 * indexes if that pays, write the days, put the indexes back, run the finishing statements. The
 * keys are committed before the first writer starts, because the statements built from them run on
 * the writers' own connections. The plan and the statements do not change after that, so the
 * writers can share them.
 */
#include "HistoryFill.h"

#include "HistoryConnections.h"
#include "HistoryDayWriters.h"
#include "HistoryIndexes.h"
#include "HistoryKeys.h"
#include "HistoryPlan.h"
#include "HistoryPlant.h"
#include "HistoryStatements.h"

#include "db/Database.h"
#include "db/DbError.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace {

// Boxes written in one transaction: big enough that commits cost nothing, small enough that
// a failure loses little.
constexpr qint64 ChunkBoxes = 250'000;

// The driver may give the time as text, whose first ten characters are the date, or as a date and
// time; both end up as a plain date.
QDate serverToday(Database &db)
{
    QSqlQuery q(db.connection());
    const QString sql = db.dialect().serverTimeSql();
    if (!q.exec(sql) || !q.next())
        throw DbError(q.lastError().text(), sql, q.lastError().text());
    const QVariant v = q.value(0);
    return v.typeId() == QMetaType::QString
               ? QDate::fromString(v.toString().left(10), Qt::ISODate)
               : v.toDateTime().date();
}

// The highest lot sequence of each date the fill may write to.
QMap<QDate, int> lotSequences(Database &db, const QDate &from, const QDate &to)
{
    const Dialect &d = db.dialect();
    // The upper bound is the start of the day after to, so lots with a time of day on the last
    // date are included. Dates without lots are absent from the map.
    const QString sql = QStringLiteral("SELECT %1, MAX(sequencia_lote)"
                                       "  FROM torva_pcp.lote_separacao"
                                       " WHERE data_lote >= %2 AND data_lote < %3"
                                       " GROUP BY %1")
                            .arg(d.dateOnly(QStringLiteral("data_lote")),
                                 d.dateLiteral(from.startOfDay()),
                                 d.dateLiteral(to.addDays(1).startOfDay()));
    QSqlQuery q(db.connection());
    if (!q.exec(sql))
        throw DbError(q.lastError().text(), sql, q.lastError().text());
    QMap<QDate, int> m;
    while (q.next()) {
        const QVariant v = q.value(0);
        const QDate day = v.typeId() == QMetaType::QString
                              ? QDate::fromString(v.toString().left(10), Qt::ISODate)
                              : v.toDate();
        m.insert(day, q.value(1).toInt());
    }
    return m;
}

} // namespace

HistoryCounts HistoryFill::fill(Database &db, const HistoryOptions &options,
                                const Progress &progress)
{
    QElapsedTimer clock;
    clock.start();
    HistoryCounts counts;
    if (options.boxes <= 0)
        return counts;
    const HistoryPlant plant = HistoryPlant::read(db);
    if (plant.lines.isEmpty() || plant.products.isEmpty())
        throw DbError(QStringLiteral("the plant has no automated line with products to make"
                                     " a history of"));
    const QDate lastDay = options.lastDay.isValid() ? options.lastDay
                                                    : serverToday(db).addDays(-1);
    const int days = std::max(1, options.days);
    // Both ends count: 365 days ending on lastDay begin 364 days before it, hence 1 - days.
    const HistoryPlan plan(plant, options.boxes, days, lastDay,
                           lotSequences(db, lastDay.addDays(1 - days), lastDay));

    // On PostgreSQL, values taken from a sequence stay taken after a rollback, so a failure here
    // can leave a gap in the numbers.
    db.startTransaction();
    HistoryKeys keys;
    try {
        keys = HistoryKeys::reserve(db, plan);
        db.commit();
    } catch (...) {
        db.rollback();
        throw;
    }
    const HistoryStatements statements(db.dialect(), plant, plan, keys, options.seed);

    // Starts from a floor, so that a plan of small days still gets it: 2 lines and 10 products
    // give 60, and a day of 5,000 boxes raises it to 5,000. Boxes and samples are compared, not
    // added.
    qint64 largestDay = plant.lines.size() * plant.products.size() * 3;
    for (const HistoryPlan::Day &d : plan.days())
        largestDay = std::max({largestDay, d.boxes, d.lots * plan.samplesPerLot()});

    // The size is compared only for auto; rebuild goes ahead whatever the table holds. On SQLite
    // setAside returns an empty set, and the restore below does nothing.
    const bool setAside = options.indexes == HistoryOptions::Indexes::SetAside
                          || (options.indexes == HistoryOptions::Indexes::Auto
                              && HistoryIndexes::worthSettingAside(db, options.boxes));
    HistoryIndexes indexes = setAside
                                 ? HistoryIndexes::setAside(db, HistoryStatements::tables())
                                 : HistoryIndexes();
    // SQLite takes one writer at a time; a PostgreSQL server gives each its own process.
    const int writers = db.dialect().isPostgreSQL() ? 2 : 1;
    try {
        counts = HistoryDayWriters::write(db, plan, statements, largestDay, writers,
                                          ChunkBoxes, progress);
    } catch (...) {
        // The days written so far keep their indexes; the error in hand is the one to tell.
        try {
            indexes.restore(db, writers);
        } catch (const std::exception &) {
        }
        throw;
    }
    // Outside the try block, so a failure here reaches the caller as it is, with the days already
    // committed.
    indexes.restore(db, writers);
    // On SQLite one connection runs them in order (a session setting comes first).
    HistoryConnections::runEach(db, writers, statements.finish());
    counts.seconds = double(clock.nsecsElapsed()) / 1e9;
    return counts;
}
