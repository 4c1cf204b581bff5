// A PostgreSQL connection lost under the layer (server restarted, backend ended): noticed,
// reported in clear words, opened again on the next statement.
#include "DbTestHelpers.h"

#include <QProcess>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTest>
#include <future>

namespace {

// Each test breaks the server connections behind one shared Database and checks two things: the
// next statement throws a DbError, and the one after it works. initTestCase makes the table caixa
// and installs an afterConnect hook that counts its runs and marks the session, so later tests can
// tell a reopened connection from the original. init empties the table before each data row, which
// the row counts in the transaction test rely on. The last test needs no real server: it opens a
// connection to a mute local socket and bounds the wait.
const QString LostInTransaction =
    QStringLiteral("Conexão com o banco de dados perdida; a transação foi desfeita.");

} // namespace

class TestDbReconnect : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    // Raised by the hook only. It carries over between data rows, so tests compare it with a value
    // sampled just before the loss.
    int m_afterConnectRuns = 0;

    Database &db() { return m_db->database(); }

    bool skipOnSqlite()
    {
        return TestDatabase::backend() == Dialect::Kind::SQLite;
    }

    // Ends every server connection of the test database but the killer's own, the way the
    // row asks: the server restarted, or the backends terminated.
    void loseConnections(const QString &way)
    {
        if (way == QLatin1String("restart")) {
            const QString command = qEnvironmentVariable("TORVA_TEST_PG_CTL");
            if (command.isEmpty())
                QSKIP("TORVA_TEST_PG_CTL (the command that restarts the test server) not set");
            // The shell lets the variable hold a command with arguments. execute() blocks until it
            // ends, and there is no polling on this path, so exit code 0 is the only sign that the
            // restart is done.
            QCOMPARE(QProcess::execute("/bin/sh", {"-c", command + " >/dev/null"}), 0);
            return;
        }
        {
            QSqlDatabase killer = Database::openQtConnection(m_db->params(), "killer");
            QSqlQuery q(killer);
            // The killer leaves out its own pid, or it would end the session that still has to
            // watch the others disappear.
            QVERIFY(q.exec("SELECT pg_terminate_backend(pid) FROM pg_stat_activity"
                           " WHERE datname = current_database() AND pid <> pg_backend_pid()"));
            // pg_terminate_backend only signals the processes, which may end a little later.
            // Polling up to 100 times at 50 ms gives them about 5 seconds, so the test doesn't
            // race with a backend still alive.
            for (int i = 0; i < 100; ++i) {
                QVERIFY(q.exec("SELECT count(*) FROM pg_stat_activity WHERE datname ="
                               " current_database() AND pid <> pg_backend_pid()"));
                if (q.next() && q.value(0).toInt() == 0)
                    break;
                QThread::msleep(50);
            }
        }
        // Qt wants no QSqlDatabase or QSqlQuery using a connection when it is removed, hence the
        // inner block that destroys both first.
        QSqlDatabase::removeDatabase("killer");
    }

private slots:
    void initTestCase()
    {
        m_db = TestDatabase::create(QStringLiteral("reconnect"));
        if (!m_db)
            return;
        TORVA_VERIFY_DB(execAll(db(), {"CREATE TABLE caixa (id INTEGER)"}));
        // Installed after the first statement has already run, so the original connection does not
        // carry the mark; finding it later proves that the hook ran on a new one.
        db().afterConnect = [this](Database &d) {
            ++m_afterConnectRuns;
            Query q(&d);
            // The last argument, false, makes the setting last for the session instead of ending
            // with the current transaction.
            q.setSql("SELECT set_config('application_name', 'torva_reaberta', false)");
            q.open();
        };
    }
    void cleanupTestCase() { m_db.reset(); }
    void init()
    {
        // Without this, the row committed at the end of one lossInsideTransaction run would make
        // the next run count 1 where it expects 0.
        if (m_db)
            execAll(db(), {"DELETE FROM caixa"});
    }

    void lossOutsideTransaction_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("server restarted") << "restart";
        QTest::newRow("backend terminated") << "terminate";
    }
    void lossOutsideTransaction()
    {
        if (skipOnSqlite())
            QSKIP("an embedded SQLite database has no connection to lose");
        QFETCH(QString, way);
        // Run once and closed before the loss, keeping its text and its parameter, so that opening
        // it again at the end shows that nothing in it is tied to the dead connection.
        Query kept(&db());
        kept.setSql("SELECT count(*) FROM caixa WHERE id > :id");
        kept.setParam("id", 0);
        TORVA_VERIFY_DB(kept.open());
        kept.close();
        const int runs = m_afterConnectRuns;

        loseConnections(way);

        // The statement that finds the connection gone says so...
        try {
            scalar(db(), "SELECT 1");
            QFAIL("a statement on a lost connection succeeded");
        } catch (const DbError &e) {
            // Only the beginning is fixed here; inside a transaction the whole message must match,
            // because it also says that the work was undone.
            QVERIFY2(e.message().startsWith("Conexão com o banco de dados perdida"),
                     qPrintable(e.message()));
        }
        // ...and the next one runs on a connection opened again, set up as the first one.
        TORVA_VERIFY_DB(QCOMPARE(scalar(db(), "SELECT current_setting('application_name')")
                                     .toString(),
                                 QString("torva_reaberta")));
        // Exactly one more run: the failed statement and its successor together may set up a
        // single connection, not two.
        QCOMPARE(m_afterConnectRuns, runs + 1);
        TORVA_VERIFY_DB(kept.open()); // a dataset prepared before the loss runs again
        QCOMPARE(kept.field(0).asInteger(), 0);
        QVERIFY(!db().inTransaction());
    }

    void lossInsideTransaction_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("atCommit");
        QTest::newRow("server restarted, next statement") << "restart" << false;
        QTest::newRow("backend terminated, next statement") << "terminate" << false;
        // Here no statement follows the loss, so commit itself has to find it and must not report
        // success for the row inserted before.
        QTest::newRow("backend terminated, commit") << "terminate" << true;
    }
    void lossInsideTransaction()
    {
        if (skipOnSqlite())
            QSKIP("an embedded SQLite database has no connection to lose");
        QFETCH(QString, way);
        QFETCH(bool, atCommit);
        TORVA_VERIFY_DB(db().startTransaction());
        TORVA_VERIFY_DB(execAll(db(), {"INSERT INTO caixa VALUES (1)"}));

        loseConnections(way);

        try {
            if (atCommit)
                db().commit();
            else
                execAll(db(), {"INSERT INTO caixa VALUES (2)"});
            QFAIL("a statement on a lost connection succeeded");
        } catch (const DbError &e) {
            QCOMPARE(e.message(), LostInTransaction);
        }
        QVERIFY(!db().inTransaction());
        TORVA_VERIFY_DB(db().rollback()); // an error path's "just in case" is harmless
        // Zero rules out both rows: 1 went with its uncommitted transaction, and 2 must not have
        // been quietly repeated on a new connection.
        TORVA_VERIFY_DB(QCOMPARE(scalar(db(), "SELECT count(*) FROM caixa").toInt(), 0));
        // Transactions work again.
        TORVA_VERIFY_DB(db().startTransaction());
        TORVA_VERIFY_DB(execAll(db(), {"INSERT INTO caixa VALUES (3)"}));
        TORVA_VERIFY_DB(db().commit());
        TORVA_VERIFY_DB(QCOMPARE(scalar(db(), "SELECT count(*) FROM caixa").toInt(), 1));
    }

    // A server that accepts the connection and never answers: the open gives up.
    void silentServerTimesOut()
    {
        if (skipOnSqlite())
            QSKIP("an embedded SQLite database has no server to wait for");
        // The system completes the TCP handshake for a listening socket even though nobody takes
        // the connection, so the client gets through and then waits for a reply.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        const QStringList params = {"BACKEND=postgres", "SERVER NAME=127.0.0.1",
                                    "PORT=" + QString::number(silent.serverPort()),
                                    "USER NAME=x", "DATABASE=y", "CONNECT TIMEOUT=2"};
        // A separate thread lets the test time the wait. The async policy matters: a deferred task
        // would not start until get(). An empty string stands for "no DbError thrown".
        auto attempt = std::async(std::launch::async, [params] {
            try {
                Database::openQtConnection(params, "silent");
            } catch (const DbError &e) {
                return e.message();
            }
            return QString();
        });
        // Far above the 2 seconds asked for in the parameters, so a slow machine passes and only
        // an open that ignores its timeout fails.
        QVERIFY2(attempt.wait_for(std::chrono::seconds(60)) == std::future_status::ready,
                 "still waiting for a server that never answers");
        QVERIFY(!attempt.get().isEmpty());
        QSqlDatabase::removeDatabase("silent");
    }
};

QTEST_MAIN(TestDbReconnect)
#include "test_db_reconnect.moc"
