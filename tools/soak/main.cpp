// torva-soak: many headless stations on one database, each with its own simulated scale,
// code reader and printer port file, fed a script of good and refused boxes while faults
// are injected; then the database and the port files are checked against what was sent.
//
//   torva-soak --db sqlite:PATH|postgresql://... [--fresh NAME] [--stations N] [--boxes N]
//              [--solo K] [--kill] [--db-down S] [--printer-fault] [--device-faults]
//              [--out DIR] [--weighing-ms MS] [--frame-ms MS] [--rss-at N]
//
// The soak runs on a new database with the demo plant: on PostgreSQL the database --fresh
// names (default torva_soak) on the given server, on SQLite the file made anew. --db-down stops the server with $TORVA_TEST_PG_STOP, starts it
// again S seconds later with $TORVA_TEST_PG_START. With --db test-pg the server is the one
// of $TORVA_TEST_PG (exit 77 when unset: the test is skipped). Exit 0 when every check
// holds, 1 when one fails, 2 on bad use.

#include "SoakCheck.h"
#include "SoakCups.h"
#include "SoakFreshDatabase.h"
#include "SoakOptions.h"
#include "SoakPlant.h"
#include "SoakReport.h"
#include "SoakStation.h"

#include "ConsoleDialogService.h"
#include "ServicoEstacao.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTextStream>
#include <QTimer>

#include <memory>

namespace {

QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

bool shell(const QString &command)
{
    return QProcess::execute(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command}) == 0;
}

// Resident memory of a process, kB (0 when it is gone).
qint64 rssKb(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (pid <= 0 || !f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return 0;
}

class Soak : public QObject
{
public:
    explicit Soak(const SoakOptions &o) : m_o(o) {}

    int run();

private:
    void onBox(int station, int index);
    void onAllDone(int station);
    void startOthers();
    void finish();

    SoakOptions m_o;
    std::vector<std::unique_ptr<SoakStation>> m_stations;
    SoakReport m_report;
    bool m_othersStarted = false;
    bool m_timeUp = false;
    bool m_killed = false, m_dbDowned = false, m_printerDowned = false, m_printerUp = false;
    SoakCups m_cups;
    enum class Spooler { Before, Stopped, Refusing, After } m_spooler = Spooler::Before;
    int m_soloCycles = 0;
    QElapsedTimer m_clock;
};

int Soak::run()
{
    QString error;
    std::unique_ptr<Database> db;
    SoakPlant::Prepared plant;
    try {
        db = ServicoEstacao::abrirBanco(m_o.connectionParams, m_o.password, SoakPlant::Company);
        plant = SoakPlant::prepare(*db, m_o.stations, m_o.boxes, m_o.weighingMs);
        if (m_o.cupsFault) {
            if (!m_cups.start(m_o.cupsScript,
                              QDir(m_o.outputDir).absoluteFilePath(QStringLiteral("cups.state")),
                              &error)) {
                out() << "soak: " << error << Qt::endl;
                return 2;
            }
            // Box labels go to the spooler's queue whose name holds "GENERIC".
            Query q;
            q.setSql(QStringLiteral("UPDATE torva_pcp.parametro_balanca"
                                    "   SET porta_impressora_1 = 'GENERIC'"
                                    " WHERE codigo_empresa = :empresa AND estacao = :estacao"));
            q.setParam(QStringLiteral("empresa"), SoakPlant::Company);
            q.setParam(QStringLiteral("estacao"), SoakPlant::Station);
            q.execSQL();
            m_report.sharedPrinterFiles << m_cups.outputFile();
        }
    } catch (const DbError &e) {
        out() << "soak: database: " << e.message() << ' ' << e.driverText() << Qt::endl;
        return 2;
    } catch (const std::exception &e) {
        out() << "soak: " << e.what() << Qt::endl;
        return 2;
    }
    SoakPlanOptions planOptions;
    planOptions.boxes = m_o.boxes;
    planOptions.deviceFaults = m_o.deviceFaults;
    for (int s = 0; s < m_o.stations; ++s) {
        SoakStationSetup setup;
        setup.number = s;
        setup.stationBinary = m_o.stationBinary;
        setup.databaseUrl = m_o.databaseUrl;
        setup.line = SoakPlant::Line;
        setup.stationName = SoakPlant::Station;
        setup.folder = QDir(m_o.outputDir).absoluteFilePath(QStringLiteral("station-%1").arg(s));
        setup.devices = plant.devices;
        setup.frameMs = m_o.frameMs;
        setup.weighingMs = m_o.weighingMs;
        auto station = std::make_unique<SoakStation>(setup, planStation(s, planOptions, plant.products));
        connect(station.get(), &SoakStation::boxCompleted, this, &Soak::onBox);
        connect(station.get(), &SoakStation::allDone, this, &Soak::onAllDone);
        m_stations.push_back(std::move(station));
    }
    out() << "soak: " << m_o.stations << " stations x " << m_o.boxes << " boxes on "
          << (m_o.databaseUrl.startsWith(QLatin1String("sqlite")) ? "SQLite" : "PostgreSQL")
          << ", weighing window " << m_o.weighingMs << " ms, output in " << m_o.outputDir
          << Qt::endl;
    m_clock.start();
    if (!m_stations.front()->start(&error)) {
        out() << "soak: " << error << Qt::endl;
        return 2;
    }
    if (m_o.soloBoxes <= 0)
        startOthers();
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, this, [this] {
        out() << "soak: time is up; stopping the stations" << Qt::endl;
        m_timeUp = true;
        for (size_t i = 0; i < m_stations.size(); ++i)
            if (m_stations[i]->pid() > 0)
                m_report.rssEnd[int(i)] = rssKb(m_stations[i]->pid());
        for (auto &s : m_stations)
            s->stop();
    });
    deadline.start(m_o.maxSeconds * 1000);
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [this] {
        // Over when every station has stopped for good: all its boxes answered, or the time
        // is up.
        if (!m_othersStarted)
            return;
        for (auto &s : m_stations)
            if (s->running() || (!s->done() && !m_timeUp))
                return;
        QCoreApplication::quit();
    });
    watch.start(200);
    // Station 0's resident memory every ten seconds, for the long runs.
    QFile rssLog(QDir(m_o.outputDir).absoluteFilePath(QStringLiteral("rss.log")));
    rssLog.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QTimer rssTimer;
    connect(&rssTimer, &QTimer::timeout, this, [this, &rssLog] {
        SoakStation &s = *m_stations.front();
        rssLog.write(QStringLiteral("%1 s, %2 boxes, %3 kB\n")
                         .arg(m_clock.elapsed() / 1000).arg(s.completed()).arg(rssKb(s.pid()))
                         .toUtf8());
        rssLog.flush();
    });
    rssTimer.start(10000);
    QCoreApplication::exec();
    if (m_o.cupsFault) {
        // Labels a stopped queue kept are printed once it runs again; wait for them.
        m_cups.setRefusing(false);
        m_cups.setStopped(false);
        if (!m_cups.waitUntilPrinted(30000))
            m_report.notes << QStringLiteral("the spooler still holds jobs after 30 s");
    }
    const int result = m_report.finish(m_stations, m_soloCycles, m_o, m_clock.elapsed());
    m_cups.stop();
    return result;
}

void Soak::startOthers()
{
    if (m_othersStarted)
        return;
    m_othersStarted = true;
    m_soloCycles = int(m_stations.front()->cycleMs.size());
    for (size_t s = 1; s < m_stations.size(); ++s) {
        QString error;
        if (!m_stations[s]->start(&error))
            out() << "soak: station " << s << ": " << error << Qt::endl;
    }
}

void Soak::onBox(int station, int)
{
    SoakStation &s = *m_stations[size_t(station)];
    const int done = s.completed();
    if (station == 0 && done == m_o.soloBoxes)
        startOthers();
    if (done == m_o.rssAt && s.pid() > 0) {
        m_report.rssAt[station] = rssKb(s.pid());
        m_report.pidAt[station] = s.pid();
    }
    if (station != 0 && station != 1 % m_o.stations)
        return;
    const int total = m_o.boxes;
    // Faults, each once, at fixed points of the run of station 0 (the printer: station 1).
    if (m_o.kill && station == 0 && !m_killed && done >= total * 2 / 5) {
        m_killed = true;
        out() << "soak: SIGKILL station 0 after " << done << " boxes" << Qt::endl;
        s.kill();
    }
    if (m_o.dbDownSeconds > 0 && station == 0 && !m_dbDowned && done >= total * 3 / 5) {
        m_dbDowned = true;
        out() << "soak: stopping the database server for " << m_o.dbDownSeconds << " s" << Qt::endl;
        if (!shell(m_o.dbStop))
            m_report.notes << QStringLiteral("the database stop command failed");
        QTimer::singleShot(m_o.dbDownSeconds * 1000, this, [this] {
            out() << "soak: starting the database server again" << Qt::endl;
            if (!shell(m_o.dbStart))
                m_report.notes << QStringLiteral("the database start command failed");
        });
    }
    if (m_o.cupsFault && station == 1 % m_o.stations) {
        // The spooler's queue: stopped for five boxes (labels wait, then print), then refusing
        // jobs for five (labels fail and say so). Every station's labels share the queue.
        const auto say = [](const char *what) { out() << "soak: spooler queue " << what << Qt::endl; };
        if (m_spooler == Spooler::Before && done >= total / 5) {
            m_spooler = Spooler::Stopped;
            if (!m_cups.setStopped(true))
                m_report.notes << QStringLiteral("the spooler queue could not be stopped");
            say("stopped");
        } else if (m_spooler == Spooler::Stopped && done >= total / 5 + 5) {
            m_spooler = Spooler::Refusing;
            m_cups.setStopped(false);
            if (!m_cups.setRefusing(true))
                m_report.notes << QStringLiteral("the spooler queue could not refuse jobs");
            s.setLabelsRefused(true);
            say("running again, refusing jobs");
        } else if (m_spooler == Spooler::Refusing && done >= total / 5 + 10) {
            m_spooler = Spooler::After;
            m_cups.setRefusing(false);
            s.setLabelsRefused(false);
            say("taking jobs again");
        }
    }
    if (m_o.printerFault && station == 1 % m_o.stations) {
        if (!m_printerDowned && done >= total / 5) {
            m_printerDowned = true;
            out() << "soak: printer port of station " << station << " unwritable" << Qt::endl;
            s.setPrinterDown(true);
            m_report.printerDownAt = done;
        } else if (m_printerDowned && !m_printerUp && done >= total / 5 + 5) {
            m_printerUp = true;
            s.setPrinterDown(false);
            out() << "soak: printer port of station " << station << " writable again" << Qt::endl;
        }
    }
}

void Soak::onAllDone(int station)
{
    SoakStation &s = *m_stations[size_t(station)];
    if (s.pid() > 0)
        m_report.rssEnd[station] = rssKb(s.pid());
    s.stop();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("torva-soak"));
    SoakOptions options = SoakOptions::parse(QCoreApplication::arguments());
    if (options.exitCode >= 0)
        return options.exitCode;
    if (options.skip) {
        out() << "soak: " << options.error << Qt::endl;
        return 77;
    }
    if (!options.error.isEmpty()) {
        out() << "soak: " << options.error << Qt::endl;
        return 2;
    }
    // Always a new database: the checks read every row of it.
    {
        QString error;
        QDir().mkpath(options.outputDir);
        const QString fresh = makeFreshDatabase(options.databaseUrl,
                                                options.fresh,
                                                options.dbInitBinary, &error);
        if (fresh.isEmpty()) {
            out() << "soak: " << error << Qt::endl;
            return 2;
        }
        options.databaseUrl = fresh;
    }
    options.setDatabase(options.databaseUrl);
    if (!options.error.isEmpty()) {
        out() << "soak: " << options.error << Qt::endl;
        return 2;
    }
    ConsoleDialogService dialogs;
    DialogService::install(&dialogs);
    int result = 2;
    {
        Soak soak(options);
        result = soak.run();
    }
    DialogService::install(nullptr);
    return result;
}
