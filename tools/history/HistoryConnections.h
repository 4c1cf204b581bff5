#pragma once

#include <QStringList>
#include <atomic>
#include <functional>

class Database;
class QSqlQuery;

// A fill's work on several connections at once: on PostgreSQL each connection has a server
// process of its own, so two of them keep two cores busy.
namespace HistoryConnections {

using Work = std::function<void(QSqlQuery &q, const std::atomic<bool> &stop)>;

// Runs work on n threads, each with a connection of its own (q is on it). While they run,
// poll is called every quarter of a second. The first exception sets stop for the others,
// whose work should then return, and is thrown again once every thread has ended.
void run(Database &db, int n, const Work &work, const std::function<void()> &poll = {});

// Runs statements that do not depend on each other, each thread taking the next one not yet
// taken; setup first and teardown last on each connection (which serves other threads of the
// program afterwards).
void runEach(Database &db, int n, const QStringList &statements, const QStringList &setup = {},
             const QStringList &teardown = {});

// Runs one statement on q; the number of rows it wrote. Throws DbError.
qint64 exec(QSqlQuery &q, const QString &sql);

} // namespace HistoryConnections
