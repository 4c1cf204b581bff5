// A station on a server and its streaming standby (pg_basebackup -R), both on loopback,
// reached through one connection that lists both. The primary stops with a box in flight, the
// standby is promoted: the station, started again as its service would be, records on the new
// primary; every box is recorded once and whole, the box of the lost moment included.

#include "StationRun.h"
#include "TestDatabase.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

namespace {

const QString pgBin = QStringLiteral("/usr/lib/postgresql/15/bin/");

bool inCi()
{
    return qEnvironmentVariable("CI") == QLatin1String("true");
}

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// One PostgreSQL server of the test in a folder of its own; as root it runs as postgres.
class LocalServer
{
public:
    LocalServer(const QString &folder, quint16 port) : m_folder(folder), m_port(port) {}

    QString data() const { return m_folder + QStringLiteral("/data"); }
    quint16 port() const { return m_port; }

    // A program of the server's own, as its owner; the output when it failed, else empty.
    QString run(const QString &program, const QStringList &arguments) const
    {
        QProcess p;
        p.setWorkingDirectory(m_folder);
        p.setProcessChannelMode(QProcess::MergedChannels);
        const QString path = pgBin + program;
        if (::geteuid() == 0)
            p.start(QStringLiteral("runuser"),
                    QStringList{QStringLiteral("-u"), QStringLiteral("postgres"),
                                QStringLiteral("--"), path}
                        + arguments);
        else
            p.start(path, arguments);
        if (!p.waitForFinished(120000))
            return program + QStringLiteral(" did not end");
        if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
            return {};
        return program + QStringLiteral(": ") + QString::fromUtf8(p.readAll());
    }

    QString prepareFolder() const
    {
        QDir().mkpath(m_folder + QStringLiteral("/sock"));
        if (::geteuid() == 0) {
            QProcess chown;
            chown.start(QStringLiteral("chown"), {QStringLiteral("-R"),
                                                   QStringLiteral("postgres:postgres"), m_folder});
            chown.waitForFinished();
            if (chown.exitCode() != 0)
                return QStringLiteral("cannot give %1 to postgres").arg(m_folder);
        }
        return {};
    }

    QString start() const
    {
        return run(QStringLiteral("pg_ctl"),
                   {QStringLiteral("-D"), data(), QStringLiteral("-l"),
                    m_folder + QStringLiteral("/server.log"), QStringLiteral("-w"),
                    QStringLiteral("-o"),
                    QStringLiteral("-p %1 -k %2/sock -c listen_addresses=127.0.0.1"
                                   " -c fsync=off -c max_connections=40")
                        .arg(m_port)
                        .arg(m_folder),
                    QStringLiteral("start")});
    }

    QString stop(const QString &mode) const
    {
        return run(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), data(), QStringLiteral("-m"),
                                              mode, QStringLiteral("-w"), QStringLiteral("stop")});
    }

    QString log() const
    {
        QFile f(m_folder + QStringLiteral("/server.log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private:
    QString m_folder;
    quint16 m_port;
};

} // namespace

class TestFailover : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void stationGoesOnOnThePromotedStandby();

private:
    int recorded();

    QTemporaryDir m_folder{QDir::tempPath() + QStringLiteral("/torva-failover-XXXXXX")};
    std::unique_ptr<LocalServer> m_primary;
    std::unique_ptr<LocalServer> m_standby;
    std::unique_ptr<Database> m_db;
    StationRun m_station;
    QString m_url;
    int m_lastCount = 0;
};

void TestFailover::initTestCase()
{
    if (!QFile::exists(pgBin + QStringLiteral("initdb"))) {
        if (inCi())
            QFAIL("PostgreSQL 15 is not installed");
        QSKIP("PostgreSQL 15 is not installed");
    }
    QFile::setPermissions(m_folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                               | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                               | QFileDevice::ExeOther);
    m_primary = std::make_unique<LocalServer>(m_folder.filePath(QStringLiteral("primary")),
                                              freePort());
    m_standby = std::make_unique<LocalServer>(m_folder.filePath(QStringLiteral("standby")),
                                              freePort());
    QCOMPARE(m_primary->prepareFolder(), QString());
    QCOMPARE(m_primary->run(QStringLiteral("initdb"),
                            {QStringLiteral("-D"), m_primary->data(), QStringLiteral("-U"),
                             QStringLiteral("postgres"), QStringLiteral("-A"),
                             QStringLiteral("trust"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                             QStringLiteral("--locale=C.UTF-8"), QStringLiteral("--no-sync")}),
             QString());
    QCOMPARE(m_primary->start(), QString());
    QCOMPARE(m_primary->run(QStringLiteral("createdb"),
                            {QStringLiteral("-h"), QStringLiteral("127.0.0.1"),
                             QStringLiteral("-p"), QString::number(m_primary->port()),
                             QStringLiteral("-U"), QStringLiteral("postgres"),
                             QStringLiteral("plant")}),
             QString());
    const QString primaryOnly =
        QStringLiteral("postgresql://postgres@127.0.0.1:%1/plant").arg(m_primary->port());
    QProcess dbinit;
    dbinit.start(QStringLiteral(TORVA_DBINIT_BIN),
                 {QStringLiteral("--db"), primaryOnly, QStringLiteral("--demo")});
    QVERIFY(dbinit.waitForFinished(120000));
    QVERIFY2(dbinit.exitCode() == 0, dbinit.readAllStandardError().constData());

    // The standby: a base backup that follows the primary's stream.
    QCOMPARE(m_standby->prepareFolder(), QString());
    QCOMPARE(m_standby->run(QStringLiteral("pg_basebackup"),
                            {QStringLiteral("-h"), QStringLiteral("127.0.0.1"),
                             QStringLiteral("-p"), QString::number(m_primary->port()),
                             QStringLiteral("-U"), QStringLiteral("postgres"),
                             QStringLiteral("-D"), m_standby->data(), QStringLiteral("-R"),
                             QStringLiteral("-X"), QStringLiteral("stream"),
                             QStringLiteral("--checkpoint=fast"), QStringLiteral("--no-sync")}),
             QString());
    QCOMPARE(m_standby->start(), QString());

    // Both servers in one connection; the writable one is taken.
    m_url = QStringLiteral("postgresql://postgres@127.0.0.1:%1,127.0.0.1:%2/plant")
                .arg(m_primary->port())
                .arg(m_standby->port());
    m_db = std::make_unique<Database>(QStringLiteral("Data_Base"));
    m_db->setParams({QStringLiteral("BACKEND=postgres"),
                     QStringLiteral("SERVER NAME=127.0.0.1,127.0.0.1"),
                     QStringLiteral("PORT=%1,%2").arg(m_primary->port()).arg(m_standby->port()),
                     QStringLiteral("USER NAME=postgres"), QStringLiteral("DATABASE=plant"),
                     QStringLiteral("CONNECT TIMEOUT=3")});
    TORVA_VERIFY_DB(m_db->open());
    Query q;
    q.setSql(QStringLiteral("update torva_pcp.linha_producao set timeout_pesagem = 300"
                            " where id_linha_producao = 905"));
    TORVA_VERIFY_DB(q.execSQL());
    QVERIFY(m_station.prepare());
    m_station.restartOnFailure(true);
}

void TestFailover::cleanupTestCase()
{
    m_station.end();
    if (m_db)
        m_db->close();
    if (m_standby)
        m_standby->stop(QStringLiteral("immediate"));
    if (m_primary)
        m_primary->stop(QStringLiteral("immediate"));
}

// Recorded boxes on whichever server is writable now; a connection that broke with the
// primary is opened again on the next statement.
int TestFailover::recorded()
{
    try {
        m_lastCount = recordedBoxes();
    } catch (const DbError &) {
    }
    return m_lastCount;
}

void TestFailover::stationGoesOnOnThePromotedStandby()
{
    if (!m_db)
        QSKIP("no servers");
    m_station.start(QStringLiteral(TORVA_STATION_BIN), m_url);
    qint64 pre = 9050001;
    for (; pre <= 9050003; ++pre)
        QVERIFY2(m_station.box(pre, [this] { return recorded(); }),
                 qPrintable(m_station.output()));

    // A box in flight when the primary goes away: sent, and the server stopped while the
    // station weighs it.
    const qint64 lost = pre++;
    m_station.box(lost, [this] { return recorded(); }, 150);
    QCOMPARE(m_primary->stop(QStringLiteral("fast")), QString());
    QElapsedTimer sinceLoss;
    sinceLoss.start();
    QCOMPARE(m_standby->run(QStringLiteral("pg_ctl"),
                            {QStringLiteral("-D"), m_standby->data(), QStringLiteral("-w"),
                             QStringLiteral("promote")}),
             QString());

    // The next box is recorded on the new primary, and the one of the lost moment can be
    // recorded again (or is refused as used when it made it before the loss).
    QVERIFY2(m_station.box(pre++, [this] { return recorded(); }, 60000),
             qPrintable(m_station.output() + m_standby->log()));
    qInfo("first box on the promoted standby %lld ms after the primary went away, "
          "%d restarts of the station",
          sinceLoss.elapsed(), m_station.restarts());
    m_station.box(lost, [this] { return recorded(); }, 5000);
    QVERIFY2(m_station.box(pre++, [this] { return recorded(); }),
             qPrintable(m_station.output()));
    QVERIFY2(m_station.stop(), qPrintable(m_station.output()));

    QCOMPARE(incompleteBoxes(), QString());
    Query q;
    q.setSql(QStringLiteral("select count(distinct id_pre_etiqueta) from"
                            " torva_pcp.producao_automatica"
                            " where mensagem_erro = 'Gerado Lote Entrada'"
                            " and id_pre_etiqueta between 9050001 and :ultima"));
    q.setParam(QStringLiteral("ultima"), pre - 1);
    TORVA_VERIFY_DB(q.open());
    // Every pre-label sent, the lost one included, recorded once.
    QCOMPARE(q.field(0).value().toLongLong(), pre - 9050001);
    QCOMPARE(recordedBoxes(), int(pre - 9050001));
    Query where;
    where.setSql(QStringLiteral("select pg_is_in_recovery()"));
    TORVA_VERIFY_DB(where.open());
    QCOMPARE(where.field(0).value().toBool(), false);
}

QTEST_MAIN(TestFailover)
#include "tst_failover.moc"
