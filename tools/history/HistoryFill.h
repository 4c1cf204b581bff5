#pragma once

#include "HistoryOptions.h"

#include <functional>

class Database;
class HistoryPlan;
class HistoryStatements;
class QSqlQuery;

// Fills a plant database (schema and demo plant installed) with the production of the days
// before today: per day and line an order with an item per product, the boxes recorded on
// them (pre-label, lot entry, log row), the boxes refused first, separation lots with their
// samples, and the slaughter and deboning rows the piece control reads. Today is left as it
// is. Keys come clear of what the plant holds and of what its stations will take; filling
// again adds to what is there. One transaction per chunk of days; planner statistics at the
// end. Throws DbError (the chunk in hand is rolled back).
class HistoryFill
{
public:
    // Called after each chunk with the boxes written so far.
    using Progress = std::function<void(qint64 boxesDone, qint64 boxesTotal)>;

    static HistoryCounts fill(Database &db, const HistoryOptions &options,
                              const Progress &progress = {});

private:
    static void fillDays(Database &db, QSqlQuery &q, const HistoryPlan &plan,
                         const HistoryStatements &statements, HistoryCounts &counts,
                         const Progress &progress);
};
