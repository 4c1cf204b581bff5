#include "SqlitePlannerStatistics.h"

#include "DbError.h"

#include <QSqlError>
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

void refresh(QSqlDatabase &db)
{
    if (!isSqlite(db))
        return;
    QSqlQuery q(db);
    for (const QString &sql : {QStringLiteral("PRAGMA analysis_limit = %1").arg(AnalysisLimit),
                               QStringLiteral("ANALYZE")}) {
        if (!q.exec(sql))
            throw DbError(QStringLiteral("Planner statistics: %1").arg(q.lastError().text()), sql,
                          q.lastError().text());
    }
}

void optimize(QSqlDatabase &db)
{
    if (!isSqlite(db))
        return;
    QSqlQuery q(db);
    q.exec(QStringLiteral("PRAGMA analysis_limit = %1").arg(AnalysisLimit));
    q.exec(QStringLiteral("PRAGMA optimize"));
}

} // namespace SqlitePlannerStatistics
