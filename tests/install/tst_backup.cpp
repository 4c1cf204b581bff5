// Backups of a plant database while its station runs. PostgreSQL: the nightly dump
// (torva-backup), the database dropped and restored as the README says, and the station goes
// on where it was. SQLite: online copies (torva-dbinit --backup) taken between boxes of a
// running station open on their own, whole, with every box recorded before they began.

#include "StationRun.h"
#include "TestDatabase.h"

#include "db/Query.h"
#include "host/serverobjects/SchemaInstaller.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QUrl>

#include <sys/time.h>

namespace {

QVariant value(const QString &sql, const QString &databaseName = QStringLiteral("Data_Base"))
{
    Query q(databaseName);
    q.setSql(sql);
    q.open();
    return q.isEmpty() ? QVariant() : q.field(0).value();
}

// Runs a program to its end; its output when it failed, empty when it ended with 0.
QString run(const QString &program, const QStringList &arguments,
            const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    if (!p.waitForFinished(120000))
        return program + QStringLiteral(" did not end");
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        return {};
    return program + QStringLiteral(": ") + QString::fromUtf8(p.readAllStandardError())
           + QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TestBackup : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void dumpDropRestoreAndGoOn();
    void onlineCopiesWhileRecording();
    void pruningKeepsNewestCopiesWhateverTheClock_data();
    void pruningKeepsNewestCopiesWhateverTheClock();

private:
    std::unique_ptr<TestDatabase> m_db;
    StationRun m_station;
    QTemporaryDir m_backups;
};

void TestBackup::initTestCase()
{
    m_db = TestDatabase::create(QStringLiteral("backup"));
    if (!m_db)
        return;
    TORVA_VERIFY_DB(SchemaInstaller::install(m_db->database()));
    TORVA_VERIFY_DB(SchemaInstaller::loadDemo(m_db->database()));
    Query q;
    q.setSql(QStringLiteral("update torva_pcp.linha_producao set timeout_pesagem = 300"
                            " where id_linha_producao = 905"));
    TORVA_VERIFY_DB(q.execSQL());
    QVERIFY(m_station.prepare());
}

void TestBackup::cleanupTestCase()
{
    m_station.end();
    m_db.reset();
}

void TestBackup::dumpDropRestoreAndGoOn()
{
    if (!m_db)
        QSKIP("no database");
    if (TestDatabase::backend() != Dialect::Kind::PostgreSQL)
        QSKIP("pg_dump is for a PostgreSQL server");
    const QString url = StationRun::urlOf(m_db->params());
    m_station.start(QStringLiteral(TORVA_STATION_BIN), url);
    for (qint64 pre : {9050001, 9050002})
        QVERIFY2(m_station.box(pre, [] { return recordedBoxes(); }),
                 qPrintable(m_station.output()));
    QVERIFY2(m_station.stop(), qPrintable(m_station.output()));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TORVA_BACKUP_DB"), url);
    env.insert(QStringLiteral("TORVA_BACKUP_DIR"), m_backups.path());
    QCOMPARE(run(QStringLiteral(TORVA_BACKUP_SCRIPT), {}, env), QString());
    const QStringList dumps = QDir(m_backups.path()).entryList({QStringLiteral("*.dump")});
    QCOMPARE(dumps.size(), 1);
    QCOMPARE(QDir(m_backups.path()).entryList({QStringLiteral("*.roles.sql")}).size(), 1);

    // Lost: the database is dropped, then restored from the dump with its settings.
    const QString name = QUrl(url).path().mid(1);
    m_db->database().close();
    QUrl server(url);
    server.setPath(QStringLiteral("/postgres"));
    QCOMPARE(run(QStringLiteral("psql"),
                 {QStringLiteral("--dbname=") + server.toString(), QStringLiteral("-v"),
                  QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-c"),
                  QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(name)}),
             QString());
    QCOMPARE(run(QStringLiteral("pg_restore"),
                 {QStringLiteral("--create"), QStringLiteral("--exit-on-error"),
                  QStringLiteral("--dbname=") + server.toString(),
                  QDir(m_backups.path()).filePath(dumps.first())}),
             QString());

    TORVA_VERIFY_DB(m_db->database().open());
    QCOMPARE(recordedBoxes(), 2);
    // The station goes on: a new box, and a box already recorded before the loss is refused
    // as used.
    m_station.start(QStringLiteral(TORVA_STATION_BIN), url);
    QVERIFY2(m_station.box(9050003, [] { return recordedBoxes(); }),
             qPrintable(m_station.output()));
    QVERIFY2(m_station.box(9050001,
                           [] {
                               return value(QStringLiteral(
                                                "select count(*)"
                                                " from torva_pcp.producao_automatica"))
                                   .toInt();
                           }),
             qPrintable(m_station.output()));
    QVERIFY2(m_station.stop(), qPrintable(m_station.output()));
    QCOMPARE(recordedBoxes(), 3);
    QCOMPARE(incompleteBoxes(), QString());
    QCOMPARE(value(QStringLiteral("select count(*) from torva_pcp.producao_automatica"
                                  " where mensagem_erro like 'ERROR_0005%'")).toInt(), 1);
}

void TestBackup::onlineCopiesWhileRecording()
{
    if (!m_db)
        QSKIP("no database");
    if (TestDatabase::backend() != Dialect::Kind::SQLite)
        QSKIP("the online copy is for the embedded database");
    const QString url = StationRun::urlOf(m_db->params());
    const QString mainName = QFileInfo(url.mid(7)).fileName();
    m_station.start(QStringLiteral(TORVA_STATION_BIN), url);
    QVERIFY2(m_station.box(9050001, [] { return recordedBoxes(); }),
             qPrintable(m_station.output()));
    // A copy starts, the next box goes to the station at once; five times.
    for (int copy = 1; copy <= 5; ++copy) {
        const int before = recordedBoxes();
        const QString folder = QDir(m_backups.path()).filePath(QString::number(copy));
        QProcess backup;
        backup.start(QStringLiteral(TORVA_DBINIT_BIN),
                     {QStringLiteral("--db"), url, QStringLiteral("--backup"), folder});
        QVERIFY2(m_station.box(9050001 + copy, [] { return recordedBoxes(); }),
                 qPrintable(m_station.output()));
        // The box's wait turns the event loop: the copy may have been seen ending already.
        QVERIFY(backup.state() == QProcess::NotRunning || backup.waitForFinished(60000));
        QVERIFY2(backup.exitStatus() == QProcess::NormalExit && backup.exitCode() == 0,
                 backup.readAllStandardError().constData());

        Database copied(QStringLiteral("Copy"));
        copied.setParams({QStringLiteral("BACKEND=sqlite"),
                          QStringLiteral("DATABASE=") + QDir(folder).filePath(mainName)});
        TORVA_VERIFY_DB(copied.open());
        QVERIFY(recordedBoxes(QStringLiteral("Copy")) >= before);
        QCOMPARE(incompleteBoxes(QStringLiteral("Copy")), QString());
        {
            QSqlQuery check(copied.connection());
            for (const QString &schema : Dialect::schemaNames() + QStringList{"main"}) {
                QVERIFY(check.exec(QStringLiteral("PRAGMA %1.integrity_check").arg(schema)));
                QVERIFY(check.next());
                QCOMPARE(check.value(0).toString(), QStringLiteral("ok"));
            }
        }
        // Keys come from a sequence table in another file than the rows they key: the copy
        // must not hand out a key its rows already hold.
        QCOMPARE(value(QStringLiteral(
                           "select count(*) from torva.sequencia s"
                           " where s.nome = 'torva_pcp.sq_lote_entrada' and s.valor <"
                           " (select coalesce(max(id_lote_entrada), 0)"
                           "  from torva_pcp.lote_entrada)"),
                       QStringLiteral("Copy")).toInt(),
                 0);
        copied.close();
    }
    QVERIFY2(m_station.stop(), qPrintable(m_station.output()));
    QCOMPARE(recordedBoxes(), 6);
    // A copy never replaces another.
    QProcess again;
    again.start(QStringLiteral(TORVA_DBINIT_BIN),
                {QStringLiteral("--db"), url, QStringLiteral("--backup"),
                 QDir(m_backups.path()).filePath(QStringLiteral("1"))});
    QVERIFY(again.waitForFinished(60000));
    QCOMPARE(again.exitCode(), 1);
}

// Earlier copies are made as the script names them, aged by their files' times; the script
// then runs with its clock right or set a year off (faketime), as a bad RTC would set it.
void TestBackup::pruningKeepsNewestCopiesWhateverTheClock_data()
{
    QTest::addColumn<int>("clockDays");
    QTest::addColumn<QList<int>>("ages");
    QTest::addColumn<QList<int>>("kept");
    // 14 days kept, and always the 3 newest copies (the one just made among them).
    QTest::newRow("clock right") << 0 << QList<int>{1, 2, 5, 20, 30}
                                 << QList<int>{1, 2, 5};
    QTest::newRow("clock a year ahead") << 365 << QList<int>{1, 2, 5, 20}
                                        << QList<int>{1, 2};
    QTest::newRow("clock a year behind") << -365 << QList<int>{1, 20, 30}
                                         << QList<int>{1, 20, 30};
}

void TestBackup::pruningKeepsNewestCopiesWhateverTheClock()
{
    if (!m_db)
        QSKIP("no database");
    QFETCH(int, clockDays);
    QFETCH(QList<int>, ages);
    QFETCH(QList<int>, kept);
    const bool server = TestDatabase::backend() == Dialect::Kind::PostgreSQL;
    QTemporaryDir folder;
    QDir dir(folder.path());
    // Ages count from the file system's clock, which stamps the copy the script makes; this
    // program's own clock may be set elsewhere (the suite's clock pass).
    QDateTime now;
    {
        QFile probe(dir.filePath(QStringLiteral("probe")));
        QVERIFY(probe.open(QIODevice::WriteOnly));
        now = QFileInfo(probe).lastModified();
        probe.remove();
    }
    auto made = [&](int age) {
        return now.addDays(-age).toString(QStringLiteral("yyyyMMdd-HHmmss"));
    };
    for (int age : ages) {
        // A copy as this backend's run leaves it: a dump and its roles, or a folder.
        const QStringList entries =
            server ? QStringList{made(age) + ".dump", made(age) + ".roles.sql"}
                   : QStringList{made(age), made(age) + "/plant.db"};
        for (const QString &entry : entries) {
            const QString path = dir.filePath(entry);
            if (!server && !entry.contains('/'))
                QVERIFY(dir.mkdir(entry));
            else {
                QFile f(path);
                QVERIFY(f.open(QIODevice::WriteOnly));
            }
        }
        // Files and folders alike (QFile opens no folder to set its time).
        const timeval when[2] = {{now.addDays(-age).toSecsSinceEpoch(), 0},
                                 {now.addDays(-age).toSecsSinceEpoch(), 0}};
        for (const QString &entry : entries)
            QCOMPARE(::utimes(QFile::encodeName(dir.filePath(entry)).constData(), when), 0);
    }

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TORVA_BACKUP_DB"), StationRun::urlOf(m_db->params()));
    env.insert(QStringLiteral("TORVA_BACKUP_DIR"), dir.path());
    env.insert(QStringLiteral("TORVA_DBINIT"), QStringLiteral(TORVA_DBINIT_BIN));
    const QString clock = now.addDays(clockDays).toString(QStringLiteral("@yyyy-MM-dd HH:mm:ss"));
    QCOMPARE(run(QStringLiteral("faketime"),
                 {QStringLiteral("-f"), clock, QStringLiteral(TORVA_BACKUP_SCRIPT)}, env),
             QString());

    QStringList earlier, expected, left, fresh;
    for (int age : ages)
        earlier << made(age);
    for (int age : kept)
        expected << made(age);
    QSet<QString> stamps;
    for (const QString &entry : dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
        stamps << entry.left(15);
    for (const QString &stamp : stamps)
        (earlier.contains(stamp) ? left : fresh) << stamp;
    std::sort(left.begin(), left.end());
    std::sort(expected.begin(), expected.end());
    QCOMPARE(left, expected);
    // The copy just made is there, whole.
    QCOMPARE(fresh.size(), 1);
    if (server) {
        QVERIFY(dir.exists(fresh.first() + ".dump"));
        QVERIFY(dir.exists(fresh.first() + ".roles.sql"));
    } else {
        QVERIFY(QFileInfo(dir.filePath(fresh.first())).isDir());
    }
}

QTEST_MAIN(TestBackup)
#include "tst_backup.moc"
