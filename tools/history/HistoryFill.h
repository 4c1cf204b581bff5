#pragma once

#include "HistoryOptions.h"

#include <functional>

class Database;

// Fills a plant database (schema and demo plant installed) with the production of the days
// before today: per day and line an order with an item per product, the boxes recorded on
// them (pre-label, lot entry, log row), the boxes refused first, separation lots with their
// samples, and the slaughter and deboning rows the piece control reads. Today is left as it
// is. Keys come clear of what the plant holds and of what its stations will take; filling
// again adds to what is there. One transaction per chunk of days, two writers at once on
// PostgreSQL; planner statistics at the end. Throws DbError (the chunks in hand are rolled
// back, the ones committed stay).
class HistoryFill
{
public:
    // Called from time to time with the boxes committed so far.
    using Progress = std::function<void(qint64 boxesDone, qint64 boxesTotal)>;

    static HistoryCounts fill(Database &db, const HistoryOptions &options,
                              const Progress &progress = {});

};
