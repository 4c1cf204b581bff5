#include "SqlitePlannerStatistics.h"

#include <QSqlQuery>

namespace SqlitePlannerStatistics {

namespace {

// Rows sampled per index: enough to tell a selective index from a poor one.
constexpr int AnalysisLimit = 1000;

bool isSqlite(const QSqlDatabase &db)
{
    return db.isOpen() && db.driverName() == QLatin1String("QSQLITE");
}

} // namespace

void optimize(QSqlDatabase &db)
{
    if (!isSqlite(db))
        return;
    QSqlQuery q(db);
    q.exec(QStringLiteral("PRAGMA analysis_limit = %1").arg(AnalysisLimit));
    q.exec(QStringLiteral("PRAGMA optimize"));
}

} // namespace SqlitePlannerStatistics
