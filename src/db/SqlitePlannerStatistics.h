#pragma once

#include <QSqlDatabase>

// SQLite chooses between an index and a scan by the statistics ANALYZE leaves in each file.
// A plant's tables grow for years: statistics taken on a young database would keep steering
// its statements. Sampling a bounded number of rows per index keeps this quick on any size;
// other drivers are left alone.
namespace SqlitePlannerStatistics {

// Takes them anew only for the tables this connection used whose size changed much since the
// last time (before the connection closes). Failures are ignored: it only advises the planner.
void optimize(QSqlDatabase &db);

} // namespace SqlitePlannerStatistics
