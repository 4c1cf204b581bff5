#include "SqliteStatementCache.h"

#include <QSqlDriver>
#include <QSqlRecord>
#include <QSqlResult>
#include <QThread>
#include <QVariant>

struct sqlite3_stmt;

namespace {

// A statement the driver finalised (its connection was closed and opened again) cannot run.
bool stillPrepared(const QSqlQuery &q)
{
    const QVariant h = q.result() ? q.result()->handle() : QVariant();
    return h.isValid() && qstrcmp(h.typeName(), "sqlite3_stmt*") == 0
           && *static_cast<sqlite3_stmt *const *>(h.constData()) != nullptr;
}

} // namespace

SqliteStatementCache::SqliteStatementCache(QSqlDriver *driver) : QObject(driver)
{
    setObjectName(QStringLiteral("torvaStatementCache"));
}

SqliteStatementCache *SqliteStatementCache::of(QSqlDriver *driver, bool create)
{
    if (!driver)
        return nullptr;
    auto *cache = driver->findChild<SqliteStatementCache *>(QString(), Qt::FindDirectChildrenOnly);
    if (!cache && create)
        cache = new SqliteStatementCache(driver);
    return cache;
}

QSqlQuery SqliteStatementCache::take(const QSqlDatabase &connection, const QString &sql,
                                     bool *prepared)
{
    *prepared = false;
    if (SqliteStatementCache *cache = of(connection.driver(), false)) {
        auto it = cache->m_free.find(sql);
        while (it != cache->m_free.end() && !it->isEmpty()) {
            QSqlQuery q = it->takeLast();
            if (stillPrepared(q)) {
                *prepared = true;
                return q;
            }
        }
    }
    return QSqlQuery(connection);
}

void SqliteStatementCache::give(const QString &sql, QSqlQuery &&query)
{
    QSqlDriver *driver = const_cast<QSqlDriver *>(query.driver());
    if (!driver || driver->thread() != QThread::currentThread() || !stillPrepared(query))
        return;
    // Only statements that return no rows are kept. The driver remembers a result's columns
    // from its first run and never looks again, while SQLite quietly compiles a statement
    // anew after a schema change (another program adding a column): a kept SELECT would then
    // read more columns than the driver made room for.
    if (query.isSelect() || query.record().count() > 0)
        return;
    query.finish();
    SqliteStatementCache *cache = of(driver, true);
    if (!cache)
        return;
    if (cache->m_free.size() >= MaxTexts && !cache->m_free.contains(sql))
        cache->m_free.clear();
    cache->m_free[sql].append(std::move(query));
}
