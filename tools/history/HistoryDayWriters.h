#pragma once

#include "HistoryOptions.h"

#include <QStringList>
#include <functional>

class Database;
class HistoryPlan;
class HistoryStatements;

// Writes a fill's days on one connection or on several at once. Each writer takes the next
// day nobody has taken and commits once it has written a chunk of boxes. The days do not
// depend on each other (keys and lot numbers were set aside per day beforehand), so on
// PostgreSQL two writers keep two server processes busy. Counts include committed chunks
// only. The first failure stops every writer after its chunk in hand (rolled back) and is
// thrown again here; what the others committed stays.
class HistoryDayWriters
{
public:
    using Progress = std::function<void(qint64 boxesDone, qint64 boxesTotal)>;

    // Each writer runs on a thread, and so a connection, of its own: statements.prepare(
    // largestDay) first, statements.endSession() last.
    static HistoryCounts write(Database &db, const HistoryPlan &plan,
                               const HistoryStatements &statements, qint64 largestDay,
                               int writers, qint64 chunkBoxes, const Progress &progress);
};
