// A box's cost when the plant's server is not on the station's switch: the real cycle (demo
// line 905, an in-memory box source, the label to a port file) against PostgreSQL through a
// TCP proxy that holds each direction for a one-way delay. Per delay: the statements of a
// recorded box (each a round trip), cycle p50 and p99 (reading handed in to the end of the
// box), and when the label left (reading handed in to the label's bytes at the port).
//
//   bench_latency [--boxes N] [--delays 0,0.25,1,5]
//
// Needs $TORVA_TEST_PG (./run bench starts a server).

#include "ProxyAtraso.h"
#include "StationCycle.h"

#include "db/Database.h"
#include "db/Query.h"
#include "db/StatementTrace.h"
#include "host/serverobjects/SchemaInstaller.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <sys/inotify.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Relogio = std::chrono::steady_clock;

// Connection parameters without the database, which each caller appends. Host and port are
// arguments so that the same login serves both the direct connections and those through the proxy.
QStringList servidor(const QString &host, int porta)
{
    const QUrl url(qEnvironmentVariable("TORVA_TEST_PG"));
    return {"BACKEND=postgres", "SERVER NAME=" + host, "PORT=" + QString::number(porta),
            "USER NAME=" + url.userName(), "PASSWORD=" + url.password()};
}

// For set-up and clean-up statements only: a failure ends the process through qFatal, so callers
// have no error to check.
void executar(Database &d, const QString &sql)
{
    QSqlQuery q(d.connection());
    if (!q.exec(sql))
        qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
}

// When the port file was last written, seen by the kernel's file notices (no polling).
class VigiaPorta
{
public:
    // Opening in append mode creates the file if needed without emptying it, since inotify can
    // only watch a path that exists. The descriptor is non-blocking: with no event waiting, read
    // returns at once and the thread sleeps 50 microseconds, which also lets it notice m_parar.
    // The time stored is when the thread picked the event up, so it trails the write by about that
    // sleep.
    explicit VigiaPorta(const QString &arquivo)
    {
        QFile f(arquivo);
        f.open(QIODevice::Append);
        f.close();
        m_fd = inotify_init1(IN_NONBLOCK);
        inotify_add_watch(m_fd, QFile::encodeName(arquivo).constData(), IN_MODIFY);
        m_thread = std::thread([this] {
            char buffer[4096];
            while (!m_parar) {
                const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
                if (n > 0) {
                    m_ultima = Relogio::now().time_since_epoch().count();
                    continue;
                }
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            }
        });
    }
    ~VigiaPorta()
    {
        m_parar = true;
        // The join comes before the close, so the thread can't read a descriptor that is already
        // closed.
        m_thread.join();
        ::close(m_fd);
    }
    // Same clock as the start time in main, so the two can be subtracted. Before the first write
    // it gives the clock's epoch.
    Relogio::time_point ultima() const
    {
        return Relogio::time_point(Relogio::duration(m_ultima.load()));
    }

private:
    int m_fd = -1;
    std::atomic<bool> m_parar{false};
    // Holds the bare tick count of the time point, so the watching thread and the reader can share
    // it without a lock.
    std::atomic<Relogio::rep> m_ultima{0};
    std::thread m_thread;
};

// One row of the final table; times are in milliseconds and enunciados is a mean per box.
struct Nivel
{
    double atrasoMs = 0;
    double enunciados = 0;
    double p50 = 0, p99 = 0;
    double etiquetaP50 = 0, etiquetaP99 = 0;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"boxes", "Boxes per delay (200).", "N", "200"});
    parser.addOption({"delays", "One-way delays in ms (0,0.25,1,5).", "LIST", "0,0.25,1,5"});
    parser.process(app);
    const int caixas = parser.value("boxes").toInt();
    // Text that is not a number converts to 0 and is refused here too.
    if (caixas < 1) {
        std::fprintf(stderr, "bench_latency: --boxes takes a positive number\n");
        return 2;
    }
    std::vector<double> atrasos;
    for (const QString &t : parser.value("delays").split(',')) {
        bool ok = false;
        const double a = t.toDouble(&ok);
        if (!ok || a < 0) {
            std::fprintf(stderr, "bench_latency: --delays takes numbers of ms\n");
            return 2;
        }
        atrasos.push_back(a);
    }
    if (qEnvironmentVariableIsEmpty("TORVA_TEST_PG")) {
        std::fprintf(stderr, "bench_latency: $TORVA_TEST_PG is not set: skipped\n");
        // Without a server the bench counts as skipped, not failed, hence exit code 0.
        return 0;
    }
    const QUrl url(qEnvironmentVariable("TORVA_TEST_PG"));
    // The process id in the name keeps runs at the same time on one server out of each other's
    // database.
    const QString nome = QStringLiteral("bench_latency_%1").arg(QCoreApplication::applicationPid());
    QTemporaryDir pasta;
    const QString porta = pasta.filePath("LPT1.prn");
    StationCycle::prepareProcess(pasta.path(), porta);
    {
        // CREATE DATABASE has to be sent from a database that already exists, so this connects to
        // the one in the URL; mid(1) drops the slash that starts the path.
        Database admin("bench_admin");
        admin.setParams(servidor(url.host(), url.port(5432))
                        + QStringList{"DATABASE=" + url.path().mid(1)});
        admin.open();
        executar(admin, "CREATE DATABASE " + nome);
    }
    const qint64 primeira = 9200001;
    // Ten warm-up boxes precede the recorded ones: 200 asked for means 210 run.
    const int porNivel = caixas + 10;
    {
        // Schema, demo data and pre-labels go straight to the server, so the set-up does not pay
        // the delay. Four delays of 210 boxes need 840 pre-labels.
        Database direto("bench_fill");
        direto.setParams(servidor(url.host(), url.port(5432)) + QStringList{"DATABASE=" + nome});
        direto.open();
        SchemaInstaller::install(direto);
        SchemaInstaller::loadDemo(direto);
        StationCycle::addPreLabels(direto, primeira, porNivel * int(atrasos.size()));
    }

    // Statements of the box in hand, on every thread (the cycle's and the label's).
    std::atomic<int> enunciados{0};
    // True only between the start and the end of a recorded box, which keeps connecting and
    // warm-up out of the count. Atomic, like the counter, because statements arrive from several
    // threads.
    std::atomic<bool> contando{false};
    StatementTrace::install([&](const TracedStatement &) {
        if (contando)
            ++enunciados;
    });

    VigiaPorta vigia(porta);
    std::vector<Nivel> niveis;
    int falhas = 0;
    for (size_t n = 0; n < atrasos.size(); ++n) {
        ProxyAtraso proxy(url.host(), quint16(url.port(5432)), atrasos[n]);
        Nivel nivel;
        nivel.atrasoMs = atrasos[n];
        {
            // This scope ends before proxy.parar(), so the connection object is destroyed while
            // the proxy is still running.
            Database db("Data_Base");
            db.setParams(servidor(QStringLiteral("127.0.0.1"), proxy.porta())
                         + QStringList{"DATABASE=" + nome});
            db.open();
            std::vector<double> etiquetas;
            std::vector<int> porCaixa;
            Relogio::time_point inicio;
            // Each delay gets its own block of pre-labels: with 210 a level, 9200001, then
            // 9200211, then 9200421.
            const qint64 base = primeira + qint64(n) * porNivel;
            const StationCycle::Result r = StationCycle::run(
                db, base, porNivel, porta, [&](int caixa, bool comecando) {
                    if (comecando) {
                        enunciados = 0;
                        contando = caixa >= 10; // the first boxes read what a start reads
                        // Taken last, so the bookkeeping above is not part of the label's time.
                        inicio = Relogio::now();
                        return;
                    }
                    contando = false;
                    if (caixa < 10)
                        return;
                    porCaixa.push_back(enunciados);
                    // Measured to the last write seen by the end of the box, so a label written in
                    // pieces counts from its final piece.
                    etiquetas.push_back(
                        std::chrono::duration<double, std::milli>(vigia.ultima() - inicio)
                            .count());
                });
            // A failed delay is left out of the table and the remaining ones still run; falhas
            // turns the exit code to 1.
            if (!r.failure.isEmpty()) {
                std::fprintf(stderr, "bench_latency: %s\n", qPrintable(r.failure));
                ++falhas;
                continue;
            }
            // cycleMs covers the warm-up boxes as well, so its first ten are dropped to match the
            // boxes in porCaixa and etiquetas.
            const std::vector<double> ciclos(r.cycleMs.begin() + 10, r.cycleMs.end());
            double soma = 0;
            for (int e : porCaixa)
                soma += e;
            nivel.enunciados = soma / double(porCaixa.size());
            nivel.p50 = StationCycle::percentile(ciclos, 0.50);
            nivel.p99 = StationCycle::percentile(ciclos, 0.99);
            nivel.etiquetaP50 = StationCycle::percentile(etiquetas, 0.50);
            nivel.etiquetaP99 = StationCycle::percentile(etiquetas, 0.99);
        }
        proxy.parar();
        niveis.push_back(nivel);
    }
    // The hook refers to local variables of main, so it is taken out before they go.
    StatementTrace::install({});
    {
        Database admin("bench_admin");
        admin.setParams(servidor(url.host(), url.port(5432))
                        + QStringList{"DATABASE=" + url.path().mid(1)});
        admin.open();
        // FORCE ends sessions still connected to the database, which would otherwise make the drop
        // fail.
        executar(admin, "DROP DATABASE IF EXISTS " + nome + " WITH (FORCE)");
    }

    std::printf("\nbench_latency: %d recorded boxes per delay, PostgreSQL through a delaying proxy\n",
                caixas);
    std::printf("| one-way delay | RTT | statements a box | cycle p50 | cycle p99 |"
                " label left p50 | label left p99 |\n|---|---|---|---|---|---|---|\n");
    // A round trip crosses the proxy once each way, so RTT is twice the delay: 0.25 ms gives 0.50
    // ms.
    for (const Nivel &n : niveis)
        std::printf("| %.2f ms | %.2f ms | %.1f | %.1f ms | %.1f ms | %.1f ms | %.1f ms |\n",
                    n.atrasoMs, 2 * n.atrasoMs, n.enunciados, n.p50, n.p99, n.etiquetaP50,
                    n.etiquetaP99);
    return falhas == 0 ? 0 : 1;
}
