// Session state (the company, as SetEmpresa sets it) follows every connection of a database,
// worker threads' included; finished threads' connections serve the next ones.
#include "DbTestHelpers.h"
#include "host/serverobjects/ServerObjects.h"

#include <QSemaphore>
#include <QTest>
#include <QThread>

class TestDbSession : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    Database &db() { return m_db->database(); }

    // The company statements of the backend: a package variable of the SQLite session, a
    // setting of the PostgreSQL session.
    QString setCompany() const
    {
        return m_db->database().dialect().isPostgreSQL()
                   ? "SELECT set_config('torva.empresa', CAST(:empresa AS text), false)"
                   : "SELECT torva_pkg_torva_set_empresa(:empresa)";
    }
    int company()
    {
        return scalar(db(), db().dialect().isPostgreSQL()
                                ? "SELECT CAST(current_setting('torva.empresa', true) AS integer)"
                                : "SELECT torva_pkg_torva_get_empresa()")
            .toInt();
    }
    void setEmpresa(int empresa)
    {
        db().setSessionStatement("empresa", setCompany(), {{"empresa", empresa}});
    }

private slots:
    void initTestCase()
    {
        ServerObjects::registerSqliteFunctions();
        m_db = TestDatabase::create(QStringLiteral("session"));
    }
    void cleanupTestCase() { m_db.reset(); }

    void companyReachesEveryConnection()
    {
        TORVA_VERIFY_DB(setEmpresa(1));
        QCOMPARE(company(), 1);

        // A reading thread that lives on while the window changes the company.
        QSemaphore changed, read;
        int before = 0, after = 0;
        QString error;
        QThread *reading = QThread::create([&] {
            try {
                before = company();
                read.release();
                changed.acquire();
                after = company();
            } catch (const DbError &e) {
                error = e.message();
                read.release();
            }
        });
        reading->start();
        read.acquire();
        TORVA_VERIFY_DB(setEmpresa(7));
        changed.release();
        reading->wait();
        delete reading;
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(before, 1);
        QCOMPARE(after, 7);
        QCOMPARE(company(), 7);

        // A thread started later.
        int later = 0;
        QThread *job = QThread::create([&] { later = company(); });
        job->start();
        job->wait();
        delete job;
        QCOMPARE(later, 7);
    }

    // On PostgreSQL a rollback takes back settings made in the transaction: the session
    // comes back all the same.
    void companySurvivesARollback()
    {
        TORVA_VERIFY_DB(db().startTransaction());
        TORVA_VERIFY_DB(setEmpresa(9));
        TORVA_VERIFY_DB(db().rollback());
        TORVA_VERIFY_DB(QCOMPARE(company(), 9));
    }

    // Label jobs, one thread each, one after the other: one connection set up once.
    void jobsShareOneConnection()
    {
        int afterConnectRuns = 0;
        db().afterConnect = [&afterConnectRuns](Database &) { ++afterConnectRuns; };
        QStringList connections, backends;
        for (int job = 0; job < 5; ++job) {
            QThread *t = QThread::create([&] {
                connections << db().connectionName();
                backends << scalar(db(), db().dialect().isPostgreSQL()
                                             ? "SELECT pg_backend_pid()"
                                             : "SELECT 1")
                                .toString();
            });
            t->start();
            t->wait();
            delete t;
        }
        db().afterConnect = nullptr;
        QCOMPARE(connections.size(), 5);
        QCOMPARE(connections.count(connections.first()), 5);
        QCOMPARE(backends.count(backends.first()), 5);
        QVERIFY(afterConnectRuns <= 1);
    }
};

QTEST_MAIN(TestDbSession)
#include "test_db_session.moc"
