// The station's software cycle on SQLite: N boxes (default 1000) through the real cycle, the
// devices replaced by an in-memory box source and the label going to a port file. Per box:
// time from the reading handed to the cycle to the label bytes written. Beside it, in the
// same run, the very statements each box ran (captured from SQLite as they executed, on the
// cycle's and the label's connections) are replayed bare through QSqlQuery on a copy of the
// database taken before the run.
//
//   bench_station [boxes]
//
// The database goes to /dev/shm when there is one (the software's cost, without the disk's
// flushes); TORVA_BENCH_DIR names another folder (a disk, to see the commit's flushes).

#include "StationCycle.h"

#include "db/Database.h"
#include "host/serverobjects/SchemaInstaller.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <atomic>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

namespace {

const qint64 PrimeiraPre = 9100001;

// Statements of each box, as SQLite ran them (values in place).
QMutex g_trava;
std::atomic<int> g_caixa{-1};
std::vector<std::vector<QString>> g_comandos;

int rastrear(unsigned, void *, void *p, void *)
{
    const int caixa = g_caixa.load();
    if (caixa < 0)
        return 0;
    auto *stmt = static_cast<sqlite3_stmt *>(p);
    char *sql = sqlite3_expanded_sql(stmt);
    if (!sql)
        return 0;
    const QString texto = QString::fromUtf8(sql);
    sqlite3_free(sql);
    if (texto.startsWith(QLatin1String("--")))
        return 0;
    QMutexLocker t(&g_trava);
    if (int(g_comandos.size()) <= caixa)
        g_comandos.resize(caixa + 1);
    g_comandos[caixa].push_back(texto);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int caixas = argc > 1 ? std::max(1, atoi(argv[1])) : 1000;
    QString pasta = qEnvironmentVariable("TORVA_BENCH_DIR");
    if (pasta.isEmpty() && QFileInfo(QStringLiteral("/dev/shm")).isWritable())
        pasta = QStringLiteral("/dev/shm");
    if (pasta.isEmpty())
        pasta = QDir::tempPath();
    QTemporaryDir dir(pasta + QStringLiteral("/bench_station-XXXXXX"));
    const QString porta = dir.filePath(QStringLiteral("LPT1.prn"));
    StationCycle::prepareProcess(dir.path(), porta);
    Database::addConnectionSetup([](QSqlDatabase &c) {
        if (c.driverName() != QLatin1String("QSQLITE"))
            return;
        sqlite3 *h = *static_cast<sqlite3 *const *>(c.driver()->handle().data());
        sqlite3_trace_v2(h, SQLITE_TRACE_STMT, rastrear, nullptr);
    });

    const QString base = dir.filePath(QStringLiteral("ciclo.db"));
    {
        Database db(QStringLiteral("Data_Base"));
        db.setParams({QStringLiteral("BACKEND=sqlite"), QStringLiteral("DATABASE=") + base});
        db.open();
        SchemaInstaller::install(db);
        SchemaInstaller::loadDemo(db);
        // Pre-labels for every box, like the demo's first one; orders that never fill up.
        StationCycle::addPreLabels(db, PrimeiraPre, caixas);
        db.close();
    }
    // The bare replay's database: the same state, before any box.
    const QString copia = dir.filePath(QStringLiteral("bare.db"));
    for (const QString &f : QDir(dir.path()).entryList({QStringLiteral("ciclo*.db")}))
        QFile::copy(dir.filePath(f), dir.filePath(QString(f).replace(QLatin1String("ciclo"),
                                                                     QLatin1String("bare"))));

    std::vector<double> tempos, etiquetas;
    {
        Database db(QStringLiteral("Data_Base"));
        db.setParams({QStringLiteral("BACKEND=sqlite"), QStringLiteral("DATABASE=") + base});
        db.open();
        const StationCycle::Result r = StationCycle::run(
            db, PrimeiraPre, caixas, porta, [](int caixa, bool comeca) {
                g_caixa = comeca ? caixa : -1;
            });
        if (!r.failure.isEmpty()) {
            std::fprintf(stderr, "bench_station: %s\n", qPrintable(r.failure));
            return 1;
        }
        tempos = r.cycleMs;
        etiquetas = r.labelMs;
    }

    std::vector<double> nus;
    {
        Database db(QStringLiteral("Bare"));
        db.setParams({QStringLiteral("BACKEND=sqlite"), QStringLiteral("DATABASE=") + copia});
        db.open();
        QSqlDatabase c = db.connection();
        QSqlQuery q(c);
        for (const std::vector<QString> &comandos : g_comandos) {
            QElapsedTimer t;
            t.start();
            for (const QString &sql : comandos) {
                if (!q.exec(sql)) {
                    std::fprintf(stderr, "bench_station: bare statement failed: %s\n  %s\n",
                                 qPrintable(q.lastError().text()), qPrintable(sql));
                    return 1;
                }
                while (q.next()) {
                }
            }
            nus.push_back(double(t.nsecsElapsed()) / 1e6);
        }
    }

    const double p50 = StationCycle::percentile(tempos, 0.50), p99 = StationCycle::percentile(tempos, 0.99);
    const double n50 = StationCycle::percentile(nus, 0.50), n99 = StationCycle::percentile(nus, 0.99);
    size_t comandos = 0;
    for (const auto &v : g_comandos)
        comandos += v.size();
    std::printf("station cycle, SQLite in %s, %d boxes (reading handed in -> label bytes at the"
                " port)\n",
                qPrintable(pasta), int(tempos.size()));
    std::printf("  cycle            p50 %7.3f ms   p99 %7.3f ms\n", p50, p99);
    std::printf("  bare statements  p50 %7.3f ms   p99 %7.3f ms   (%.1f statements a box)\n", n50,
                n99, double(comandos) / double(std::max<size_t>(1, g_comandos.size())));
    std::printf("  ratio            p50 %7.2f      p99 %7.2f\n", p50 / n50, p99 / n99);
    std::vector<double> semEtiqueta;
    for (size_t i = 0; i < tempos.size(); ++i)
        semEtiqueta.push_back(tempos[i] - etiquetas[i]);
    std::printf("  of the cycle: label job p50 %7.3f ms   p99 %7.3f ms;"
                " the rest p50 %7.3f ms   p99 %7.3f ms\n",
                StationCycle::percentile(etiquetas, 0.5), StationCycle::percentile(etiquetas, 0.99),
                StationCycle::percentile(semEtiqueta, 0.5), StationCycle::percentile(semEtiqueta, 0.99));
    std::printf("  targets: p99 <= 8 ms and <= 1.5 x bare: %s\n",
                p99 <= 8.0 && p99 <= 1.5 * n99 ? "met" : "NOT met");
    return 0;
}
