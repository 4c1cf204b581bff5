/*
 * Runs database work on several threads and brings the first failure back to the caller. runEach
 * is built on run: its threads share one atomic index into the statement list, and exec turns a
 * failed statement into a DbError that run catches. run waits for its threads before it returns,
 * because they use its locals by reference.
 */
#include "HistoryConnections.h"

#include "db/Database.h"
#include "db/DbError.h"

#include <QMutex>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

namespace HistoryConnections {

qint64 exec(QSqlQuery &q, const QString &sql)
{
    if (!q.exec(sql))
        throw DbError(q.lastError().text(), sql, q.lastError().text());
    // numRowsAffected is -1 when the driver cannot tell, which would spoil the sums made of these
    // counts.
    return std::max(0, q.numRowsAffected());
}

void run(Database &db, int n, const Work &work, const std::function<void()> &poll)
{
    std::atomic<bool> stop{false};
    QMutex mutex;
    std::exception_ptr failure;
    std::vector<std::unique_ptr<QThread>> threads;
    for (int i = 0; i < std::max(1, n); ++i) {
        threads.emplace_back(QThread::create([&] {
            try {
                // Made on the thread that uses it, since Qt ties a connection to its thread.
                QSqlQuery q(db.connection());
                work(q, stop);
            } catch (...) {
                stop = true;
                QMutexLocker lock(&mutex);
                if (!failure)
                    failure = std::current_exception();
            }
        }));
        threads.back()->start();
    }
    for (const auto &t : threads) {
        while (!t->wait(250)) {
            if (poll)
                poll();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}

void runEach(Database &db, int n, const QStringList &statements, const QStringList &setup,
             const QStringList &teardown)
{
    std::atomic<int> next{0};
    run(db, n, [&](QSqlQuery &q, const std::atomic<bool> &stop) {
        for (const QString &sql : setup)
            exec(q, sql);
        // next++ gives each index to one thread only; with three statements on two threads,
        // whichever finishes first takes the third.
        for (int i = next++; i < statements.size() && !stop; i = next++)
            exec(q, statements.at(i));
        for (const QString &sql : teardown)
            exec(q, sql);
    });
}

} // namespace HistoryConnections
