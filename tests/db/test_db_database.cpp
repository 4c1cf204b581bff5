// Connections: registry, parameters, after-connect step, per-thread connections, transactions.
#include "DbTestHelpers.h"

#include <QDeadlineTimer>
#include <QSemaphore>
#include <QSqlQuery>
#include <QTest>
#include <QThread>
#include <atomic>

namespace {

// Runs work on a thread of its own and waits for it; returns what the work returned.
template<typename F>
auto onWorker(F work)
{
    // Starts as an empty value, which is what the caller gets when the work fails. The work must
    // therefore return something that can be default-constructed; callers with nothing to report
    // return 0.
    decltype(work()) result{};
    QString error;
    // Capturing locals by reference works because wait() below keeps this function from returning
    // before the thread has ended.
    QThread *t = QThread::create([&] {
        try {
            // An exception that left the thread's function would end the program, so a DbError is
            // turned into text here and printed by the calling thread.
            result = work();
        } catch (const DbError &e) {
            error = e.message();
        }
    });
    t->start();
    // Has to come before the delete and before result and error are read: it is what makes the
    // worker's writes visible here.
    t->wait();
    delete t;
    if (!error.isEmpty())
        qWarning("worker: %s", qPrintable(error));
    return result;
}

} // namespace

// One database serves the whole run and nothing is rebuilt between tests, so rows written to
// torva_pcp.balanca stay for the tests after. Much of what is checked concerns threads: a Database
// is shared, but connection, transaction and open datasets belong to the thread that uses them.
class TestDbDatabase : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    Database &db() { return m_db->database(); }

private slots:
    void initTestCase()
    {
        m_db = TestDatabase::create(QStringLiteral("dbconn"));
        if (!m_db)
            return;
        // In PostgreSQL the schema must exist before a table can be created in it. In SQLite the
        // schema names are attached files, so a statement without effect takes that place in the
        // list.
        const QString pcp = TestDatabase::backend() == Dialect::Kind::PostgreSQL
                                ? "CREATE SCHEMA IF NOT EXISTS torva_pcp"
                                : "SELECT 1";
        TORVA_VERIFY_DB(execAll(db(), {pcp,
                                       "CREATE TABLE torva_pcp.balanca (id INTEGER PRIMARY KEY, "
                                       "nome VARCHAR(20))",
                                       "INSERT INTO torva_pcp.balanca VALUES (1, 'Toledo')"}));
    }
    void cleanupTestCase() { m_db.reset(); }

    void registryFindsByNameWithoutCase()
    {
        QCOMPARE(Database::find("DATA_BASE"), &db());
        QCOMPARE(Database::find("data_base"), &db());
        QVERIFY(!Database::find("outra"));
        {
            // The inner block ends the object's life, and with it its entry in the registry: the
            // name is found inside the block and no longer after it.
            Database other("Outra");
            QCOMPARE(Database::find("OUTRA"), &other);
        }
        QVERIFY(!Database::find("outra"));
        // A query created by name finds its database.
        Query q(QStringLiteral("DATA_BASE"));
        QCOMPARE(q.database(), &db());
    }

    void paramsAreLookedUpWithoutCase()
    {
        Database d("Parametros");
        // When a key is repeated in another case the first line wins, so the company is 12 and not
        // 99. "X=" counts as present with an empty value, so its fallback is not used; MISSING has
        // no line at all and takes the fallback.
        d.setParams({"SERVER NAME=srv", "default company=12", "DEFAULT COMPANY=99", "X="});
        QCOMPARE(d.param("Server Name"), QString("srv"));
        QCOMPARE(d.param("DEFAULT COMPANY"), QString("12"));
        QCOMPARE(d.param("X", "fallback"), QString(""));
        QCOMPARE(d.param("MISSING", "1"), QString("1"));
    }

    void afterConnectRunsWithTheConnectionCurrent()
    {
        Database d("ComPasso");
        d.setParams(m_db->params());
        QString user;
        // The handler runs inside open() and queries the same Database, so the connection must
        // already be usable there, without opening a second time.
        d.afterConnect = [&user](Database &self) {
            Query q(&self);
            q.setSql("SELECT 42 AS resposta");
            q.open();
            user = q.field(0).asString();
        };
        TORVA_VERIFY_DB(d.open());
        QCOMPARE(user, QString("42"));
        QVERIFY(d.isOpen());
        d.close();
        QVERIFY(!d.isOpen());
    }

    void failingAfterConnectLeavesItClosed()
    {
        Database d("Falha");
        d.setParams(m_db->params());
        // The missing table makes the handler throw DbError, which open() must pass on after
        // closing the connection it had just made.
        d.afterConnect = [](Database &self) {
            Query q(&self);
            q.setSql("SELECT * FROM objeto_que_nao_existe");
            q.open();
        };
        QVERIFY_THROWS_EXCEPTION(DbError, d.open());
        QVERIFY(!d.isOpen());
        // Asking for the connection afterwards must fail too, instead of handing out one whose
        // set-up did not finish.
        QVERIFY_THROWS_EXCEPTION(DbError, d.connection());
    }

    void unreachableDatabaseIsAnError()
    {
        Database d("Longe");
        // SQLite creates a missing file but not a missing folder, so the path has to lie in a
        // folder that does not exist for the open to fail.
        if (TestDatabase::backend() == Dialect::Kind::PostgreSQL)
            d.setParams({"BACKEND=postgres", "SERVER NAME=127.0.0.1", "PORT=1",
                         "USER NAME=x", "DATABASE=y"});
        else
            d.setParams({"BACKEND=sqlite", "DATABASE=/nonexistent/folder/x.db"});
        QVERIFY_THROWS_EXCEPTION(DbError, d.open());
        QVERIFY(!d.isOpen());
    }

    void workerThreadGetsItsOwnConnection()
    {
        const QString mine = db().connectionName();
        int afterConnectRuns = 0;
        // Set after this thread has connected, so the counter records only connections made from
        // here on, those of the workers.
        db().afterConnect = [&afterConnectRuns](Database &) { ++afterConnectRuns; };
        db().startTransaction(); // the UI thread's transaction does not block the worker
        Query ui(&db());
        ui.setSql("SELECT nome FROM torva_pcp.balanca");
        TORVA_VERIFY_DB(ui.open());

        QString workerName;
        // Starts as true so that a worker failing before it reads the state cannot pass the check.
        bool workerInTransaction = true;
        const QString nome = onWorker([&] {
            // The same Database object answers for the calling thread: here both the name and the
            // transaction state are the worker's own, although the main thread has a transaction
            // open.
            workerName = db().connectionName();
            workerInTransaction = db().inTransaction();
            Query q(QStringLiteral("Data_Base"));
            q.setSql("SELECT nome FROM torva_pcp.balanca WHERE id = :id");
            q.setParam("id", 1);
            q.open();
            return q.field(0).asString();
        });
        // The transaction and the handler are cleared before the first comparison, because a
        // failed QCOMPARE leaves the function and the handler refers to a local counter.
        db().rollback();
        db().afterConnect = nullptr;
        QCOMPARE(nome, QString("Toledo"));
        QVERIFY(!workerInTransaction);
        QVERIFY(!workerName.isEmpty());
        QVERIFY(workerName != mine);
        QCOMPARE(afterConnectRuns, 1);
        // Kept for the next worker thread, which does not connect again.
        QVERIFY(QSqlDatabase::contains(workerName));
        QString nextWorker;
        onWorker([&] {
            nextWorker = db().connectionName();
            return 0;
        });
        // The first worker thread has ended, yet the second gets the same connection, and the
        // counter below stays at 1 because nothing connected again.
        QCOMPARE(nextWorker, workerName);
        QCOMPARE(afterConnectRuns, 1);
        QCOMPARE(db().connectionName(), mine);
    }

    void attachedHostConnectionServesWorkers()
    {
        QSqlDatabase host = m_db->openHostConnection("host_conn");
        {
            // The inner block makes sure that the attached Database is gone before the host's
            // handle is released.
            Database attached("Anexada");
            attached.setParams({"DEFAULT COMPANY=1"}); // no connection keys, as a host sends
            TORVA_VERIFY_DB(attached.attach(host));
            QVERIFY(attached.isAttached());
            QCOMPARE(attached.connectionName(), QString("host_conn"));
            QCOMPARE(attached.backend(), TestDatabase::backend());
            QString workerName;
            // Packs two answers into one number: the table's single row, plus 100 if the worker is
            // not on host_conn. 101 is right; 1 would mean that the worker had used the host's
            // connection.
            const int rows = onWorker([&] {
                workerName = attached.connectionName();
                Query q(&attached);
                q.setSql("SELECT count(*) FROM torva_pcp.balanca");
                q.open();
                return q.field(0).asInteger() + (attached.connectionName() != "host_conn" ? 100
                                                                                          : 0);
            });
            QCOMPARE(rows, 101);
            // Detaching drops the worker connection derived from the host's, while the host's own
            // handle stays open.
            attached.detach();
            QVERIFY(!QSqlDatabase::contains(workerName)); // gone with the host's connection
            QVERIFY(!attached.isOpen());
            QVERIFY(host.isOpen()); // the host's connection is the host's
        }
        // Qt warns that a connection is still in use if removeDatabase() is called while a handle
        // to it exists, so the handle is replaced by an empty one first.
        host = QSqlDatabase();
        QSqlDatabase::removeDatabase("host_conn");
    }

    // A parallel plan's workers cost a station's short statements more than they save; a
    // host's own connection keeps the host's setting.
    void ownConnectionsPlanSeriallyHostsKeepTheirs()
    {
        if (TestDatabase::backend() != Dialect::Kind::PostgreSQL)
            QSKIP("PostgreSQL only");
        // Reads the setting on the connection of whichever thread calls it, which is why the same
        // lambda serves the main thread, the worker and the host.
        auto setting = [](Database &d) {
            Query q(&d);
            q.setSql("SELECT current_setting('max_parallel_workers_per_gather')");
            q.open();
            return q.field(0).asString();
        };
        QString mine, worker, host;
        TORVA_VERIFY_DB(mine = setting(db()));
        TORVA_VERIFY_DB(onWorker([&] {
            worker = setting(db());
            return 0;
        }));
        QSqlDatabase hostConnection = m_db->openHostConnection("host_serial");
        {
            Database attached("AnexadaSerial");
            TORVA_VERIFY_DB(attached.attach(hostConnection));
            TORVA_VERIFY_DB(host = setting(attached));
            attached.detach();
        }
        hostConnection = QSqlDatabase();
        QSqlDatabase::removeDatabase("host_serial");
        // Compared only after the host connection has been removed, so a failed check does not
        // leave it registered.
        QCOMPARE(mine, QString("0"));
        QCOMPARE(worker, QString("0"));
        // The check only asks that the host's value is not 0, so it needs a server whose own
        // setting is above zero.
        QVERIFY2(host != "0", qPrintable(host));
    }

    void sqliteSchemasAreAttachedFiles()
    {
        if (TestDatabase::backend() != Dialect::Kind::SQLite)
            QSKIP("SQLite only");
        QSqlQuery list(db().connection());
        QVERIFY(list.exec("PRAGMA database_list"));
        QStringList names;
        QString pcpFile;
        while (list.next()) {
            names << list.value(1).toString();
            if (list.value(1).toString() == "torva_pcp")
                pcpFile = list.value(2).toString();
        }
        for (const QString &s : Dialect::schemaNames())
            QVERIFY2(names.contains(s), qPrintable(s));
        QVERIFY2(pcpFile.endsWith(".torva_pcp.db"), qPrintable(pcpFile));
        // Set-ups are idempotent: running them again on an attached connection is harmless.
        Database again("Outra");
        TORVA_VERIFY_DB(again.attach(db().connection()));
        again.detach();
    }

    void transactionsAreChecked()
    {
        TORVA_VERIFY_DB(db().startTransaction());
        // The refused second start must leave the first transaction intact: the insert and the
        // commit that follow belong to it.
        QVERIFY_THROWS_EXCEPTION(DbError, db().startTransaction());
        execAll(db(), {"INSERT INTO torva_pcp.balanca VALUES (2, 'Filizola')"});
        TORVA_VERIFY_DB(db().commit());
        // Commit without a transaction is an error, but rollback is not, so clean-up code can call
        // rollback without asking first whether one is open.
        QVERIFY_THROWS_EXCEPTION(DbError, db().commit());
        TORVA_VERIFY_DB(db().rollback()); // nothing to roll back: no error
        // 'Toledo' from initTestCase and 'Filizola' from the committed insert.
        QCOMPARE(scalar(db(), "SELECT count(*) FROM torva_pcp.balanca").toInt(), 2);
    }

    void closeDatasetsClosesEveryQuery()
    {
        Query a(&db()), b(&db());
        a.setSql("SELECT 1 AS um");
        b.setSql("SELECT 2 AS dois");
        a.open();
        b.open();
        QVERIFY(db().datasets().contains(&a));
        db().closeDatasets();
        // The queries are closed, not destroyed; the objects still belong to this function.
        QVERIFY(!a.isActive() && !b.isActive());
    }

    // The window closing its datasets leaves the reading thread's open: they are not its own.
    void closeDatasetsLeavesOtherThreadsAlone()
    {
        // The two semaphores fix the order: the reader opens its query, this thread closes its
        // datasets, and only then does the reader look at its own. Without them the closing could
        // run before there was anything to leave open.
        QSemaphore opened, closed;
        bool stillOpen = false;
        QThread *reading = QThread::create([&] {
            Query mine(&db());
            mine.setSql("SELECT nome FROM torva_pcp.balanca");
            // The error is swallowed so that opened is released in any case; otherwise this thread
            // would wait for ever. A failed open still shows, because stillOpen then ends up
            // false.
            try {
                mine.open();
            } catch (const DbError &) {
            }
            opened.release();
            closed.acquire();
            stillOpen = mine.isActive() && mine.recordCount() > 0;
        });
        reading->start();
        opened.acquire();
        // A dataset of this thread's own, which has to be closed by the same call that spares the
        // reader's.
        Query windows(&db());
        windows.setSql("SELECT 1 AS um");
        TORVA_VERIFY_DB(windows.open());
        db().closeDatasets();
        closed.release();
        reading->wait();
        delete reading;
        QVERIFY(!windows.isActive());
        QVERIFY(stillOpen);
    }

    // The window, a reading thread and label jobs use one Database at once: datasets made and
    // dropped, transactions ended, parameters read and written, while another thread's
    // transactions end. Nothing crashes, nothing fails.
    void threadsUseOneDatabaseAtOnce()
    {
        // One deadline of a second and a half ends all the loops, however fast the machine is.
        const QDeadlineTimer until(1500);
        // Several threads count failures at once, so a plain int would be a data race.
        std::atomic<int> failures{0};
        // Works until the rounds or the time run out. Errors are only counted here; the comparison
        // is made at the end on the main thread.
        const auto busy = [&](int rounds) {
            try {
                for (int i = 0; i < rounds && !until.hasExpired(); ++i) {
                    Query q(&db());
                    q.setSql("SELECT nome FROM torva_pcp.balanca WHERE id = :id");
                    q.setParam("id", 1);
                    q.open();
                    const QStringList p = db().params();
                    // The main loop keeps setting the same parameters, so a reader must see them
                    // complete each time; an empty list or key would mean it had caught a
                    // half-made change.
                    if (p.isEmpty() || db().param("BACKEND").isEmpty()
                        || db().backend() != TestDatabase::backend())
                        ++failures;
                    // Transactions belong to the calling thread's connection, so this start must
                    // not collide with one open in another thread.
                    db().startTransaction();
                    db().commit();
                }
            } catch (const DbError &) {
                ++failures;
            }
        };
        // So many rounds that in practice the deadline ends this long-lived reader; the label jobs
        // run five rounds each.
        QThread *reading = QThread::create(busy, 1000000);
        // Starts one short thread after another, so connections keep passing from a finished
        // thread to a new one while the others work.
        QThread *labels = QThread::create([&] {
            while (!until.hasExpired()) {
                QThread *job = QThread::create(busy, 5);
                job->start();
                job->wait();
                delete job;
            }
        });
        reading->start();
        labels->start();
        const QStringList params = db().params();
        while (!until.hasExpired()) {
            db().setParams(params);
            Query q(&db());
            q.setSql("SELECT 1 AS um");
            TORVA_VERIFY_DB(q.open());
            TORVA_VERIFY_DB(db().startTransaction());
            TORVA_VERIFY_DB(db().commit());
            // Closes this thread's query and must leave alone those the other threads are reading
            // at that moment.
            db().closeDatasets();
        }
        // Both threads use locals of this function by reference, so they must have ended before it
        // returns and before the failures are counted.
        reading->wait();
        labels->wait();
        delete reading;
        delete labels;
        QCOMPARE(failures.load(), 0);
    }
};

QTEST_MAIN(TestDbDatabase)
#include "test_db_database.moc"
