// Several threads writing to one database at once, as a station's window, its reading thread
// and its label jobs do: nobody fails, nothing is lost.
#include "DbTestHelpers.h"

#include <QDeadlineTimer>
#include <QTest>
#include <QThread>
#include <atomic>

namespace {

struct Writer
{
    QString name;
    int done = 0;      // transactions committed
    QString error;     // first failure
};

// Writes until the deadline the way the station's threads do: a transaction that reads
// before it writes, touching the main file and an attached schema's file in one commit; a
// shared counter every writer increments; plain reads in between.
void write(Database &db, Writer &w, const QDeadlineTimer &until)
{
    try {
        while (!until.hasExpired()) {
            db.startTransaction();
            try {
                Query read(&db);
                read.setSql("SELECT n FROM contador WHERE id = 1");
                read.open();
                Query q(&db);
                q.setSql("UPDATE contador SET n = n + :um WHERE id = 1");
                q.setParam("um", 1);
                q.execSQL();
                q.setSql("INSERT INTO caixa (origem, seq) VALUES (:origem, :seq)");
                q.setParam("origem", w.name);
                q.setParam("seq", w.done);
                q.execSQL();
                q.setSql("INSERT INTO torva_pcp.registro (origem, seq) VALUES (:origem, :seq)");
                q.execSQL();
                db.commit();
            } catch (...) {
                db.rollback();
                throw;
            }
            ++w.done;
            Query list(&db);
            list.setSql("SELECT count(*) FROM caixa");
            list.open();
        }
    } catch (const DbError &e) {
        w.error = e.message();
    }
}

} // namespace

class TestDbWriters : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    Database &db() { return m_db->database(); }

private slots:
    void initTestCase()
    {
        m_db = TestDatabase::create(QStringLiteral("writers"));
        if (!m_db)
            return;
        if (db().dialect().isPostgreSQL())
            TORVA_VERIFY_DB(execAll(db(), {"CREATE SCHEMA torva_pcp"}));
        TORVA_VERIFY_DB(execAll(db(), {
            "CREATE TABLE contador (id INTEGER PRIMARY KEY, n INTEGER)",
            "INSERT INTO contador VALUES (1, 0)",
            "CREATE TABLE caixa (origem VARCHAR(20), seq INTEGER)",
            "CREATE TABLE torva_pcp.registro (origem VARCHAR(20), seq INTEGER)",
        }));
    }
    void cleanupTestCase() { m_db.reset(); }

    void threeThreadsWriteAtOnce()
    {
        const QDeadlineTimer until(3000);
        Writer window{"janela"}, reader{"leitura"}, label{"etiqueta"};
        QThread *readingThread = QThread::create([&] { write(db(), reader, until); });
        QThread *labelJob = QThread::create([&] { write(db(), label, until); });
        readingThread->start();
        labelJob->start();
        write(db(), window, until);
        readingThread->wait();
        labelJob->wait();
        delete readingThread;
        delete labelJob;

        for (const Writer *w : {&window, &reader, &label}) {
            QVERIFY2(w->error.isEmpty(), qPrintable(w->name + ": " + w->error));
            QVERIFY2(w->done > 0, qPrintable(w->name + " never wrote"));
            const QString count = "SELECT count(*) FROM %1 WHERE origem = '%2'";
            QCOMPARE(scalar(db(), count.arg("caixa", w->name)).toInt(), w->done);
            QCOMPARE(scalar(db(), count.arg("torva_pcp.registro", w->name)).toInt(), w->done);
        }
        QCOMPARE(scalar(db(), "SELECT n FROM contador").toInt(),
                 window.done + reader.done + label.done);
    }
};

QTEST_MAIN(TestDbWriters)
#include "test_db_writers.moc"
