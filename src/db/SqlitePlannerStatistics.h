#pragma once

#include <QSqlDatabase>

// SQLite chooses between an index and a scan by the statistics ANALYZE leaves in each file.
// A plant's tables grow for years: statistics taken on a young database, or none, would keep
// steering its statements. Both calls sample a bounded number of rows per index, so they stay
// quick on any size, and do nothing on other drivers.
namespace SqlitePlannerStatistics {

// Takes the statistics anew for every attached file (the schema set-up).
void refresh(QSqlDatabase &db);

// Takes them anew only for the tables this connection used whose size changed much since the
// last time (before the connection closes). Failures are ignored: it only advises the planner.
void optimize(QSqlDatabase &db);

} // namespace SqlitePlannerStatistics
