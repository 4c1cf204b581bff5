#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QSqlQuery>

class QSqlDriver;

// Statements a SQLite connection has already prepared, kept for the next run of the same text.
// The station runs the same statements for every box, each from a dataset made for that one
// use; parsing them again each time cost more than running them. Only statements without a
// result are kept (see give()).
//
// The cache is a child of the connection's driver, so it lives, moves between threads and dies
// with the connection; only the thread using the connection touches it. A statement is taken
// out while a runner uses it (a nested use of the same text prepares its own) and given back
// reset, holding no lock.
class SqliteStatementCache : public QObject
{
    Q_OBJECT
public:
    // A prepared statement for `sql` on the driver's connection, or an unprepared query on
    // `connection` when none is cached (`prepared` tells which).
    static QSqlQuery take(const QSqlDatabase &connection, const QString &sql, bool *prepared);
    // Hands a prepared statement back for the next run of `sql` on its own connection; it is
    // reset here. From another thread than the connection's, or once the connection is gone,
    // the statement is simply dropped.
    static void give(const QString &sql, QSqlQuery &&query);

private:
    explicit SqliteStatementCache(QSqlDriver *driver);
    static SqliteStatementCache *of(QSqlDriver *driver, bool create);

    // Distinct texts kept at most; past it the cache starts afresh (savepoint names and
    // one-off statements would otherwise pile up).
    static constexpr int MaxTexts = 256;
    QHash<QString, QList<QSqlQuery>> m_free;
};
