/*
 * Gives benchmarks a filled database on SQLite or PostgreSQL and keeps it for as long as the same
 * backend is asked for. Everything goes through use(), which closes the current database, creates
 * the next one, opens it and runs the caller's fill; useFor() and useBackend() wrap it for the two
 * kinds of program. PostgreSQL databases are created and dropped over a short separate connection
 * to a maintenance database. close() has to be called at the end, since it is what drops the
 * PostgreSQL one.
 */
#include "BenchDatabase.h"

#include "db/DbError.h"
#include "host/serverobjects/SchemaInstaller.h"

#include <QApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>
#include <cstdio>

namespace {

// Leaves out DATABASE, which each caller appends: the maintenance database or the benchmark's own.
// The port falls back to 5432 when the URL has none.
QStringList pgServer()
{
    const QUrl url(qEnvironmentVariable("TORVA_TEST_PG"));
    return {"BACKEND=postgres", "SERVER NAME=" + url.host(),
            "PORT=" + QString::number(url.port(5432)), "USER NAME=" + url.userName(),
            "PASSWORD=" + url.password()};
}

// The URL's path starts with a slash, so "/postgres" gives "postgres".
QString pgMaintenanceDatabase()
{
    return QUrl(qEnvironmentVariable("TORVA_TEST_PG")).path().mid(1);
}

} // namespace

BenchDatabase::BenchDatabase(QString pgNamePrefix, std::function<void(Database &)> fill)
    : m_prefix(std::move(pgNamePrefix)), m_fill(std::move(fill))
{
}

void BenchDatabase::run(Database &d, const QString &sql)
{
    QSqlQuery q(d.connection());
    if (!q.exec(sql))
        qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
}

// PostgreSQL cannot drop the database a session is connected to, hence the admin connection; FORCE
// ends any sessions still on it. An empty name means there is nothing to drop, as with SQLite.
void BenchDatabase::dropPg()
{
    if (m_pgName.isEmpty())
        return;
    Database admin("bench_admin");
    admin.setParams(pgServer() + QStringList{"DATABASE=" + pgMaintenanceDatabase()});
    admin.open();
    run(admin, "DROP DATABASE IF EXISTS " + m_pgName + " WITH (FORCE)");
    m_pgName.clear();
}

bool BenchDatabase::use(int backend)
{
    if (m_current == backend)
        return true;
    // Comes before the server check, so after a false return no database is open and operator* has
    // nothing to refer to.
    close();
    if (backend == 1) {
        if (qEnvironmentVariableIsEmpty("TORVA_TEST_PG"))
            return false;
        // The process id keeps simultaneous runs apart: prefix torva_bench_lines in process 4242
        // gives torva_bench_lines_4242.
        m_pgName = QStringLiteral("%1_%2").arg(m_prefix).arg(QCoreApplication::applicationPid());
        Database admin("bench_admin");
        admin.setParams(pgServer() + QStringList{"DATABASE=" + pgMaintenanceDatabase()});
        admin.open();
        run(admin, "CREATE DATABASE " + m_pgName);
        m_db = std::make_unique<Database>("Data_Base");
        m_db->setParams(pgServer() + QStringList{"DATABASE=" + m_pgName});
    } else {
        // Replacing the folder deletes the previous one; close() has already released the file in
        // it.
        m_tempDir = std::make_unique<QTemporaryDir>();
        m_db = std::make_unique<Database>("Data_Base");
        m_db->setParams({"BACKEND=sqlite", "DATABASE=" + m_tempDir->filePath("bench.db")});
    }
    m_db->open();
    m_fill(*m_db);
    // Set only once the fill is done, so if opening or filling throws, the next use() starts over.
    m_current = backend;
    return true;
}

bool BenchDatabase::useBackend(const QString &backend)
{
    // Any name but "postgres" selects SQLite, so names need checking beforehand, as readBackends()
    // does.
    if (use(backend == QLatin1String("postgres") ? 1 : 0))
        return true;
    std::fprintf(stderr, "%s: %s is not configured ($TORVA_TEST_PG): skipped\n",
                 qPrintable(m_prefix), qPrintable(backend));
    return false;
}

void BenchDatabase::installDemoPlant(Database &d)
{
    SchemaInstaller::install(d);
    SchemaInstaller::loadDemo(d);
}

bool BenchDatabase::useFor(benchmark::State &state)
{
    if (use(int(state.range(0))))
        return true;
    state.SkipWithError("backend not configured");
    return false;
}

int BenchDatabase::bareFetch(const QString &sql) const
{
    QSqlQuery q(m_db->connection());
    // Must precede exec(); it spares the driver from caching rows already passed.
    q.setForwardOnly(true);
    if (!q.exec(sql))
        qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    const int n = q.record().count();
    int rows = 0;
    while (q.next()) {
        ++rows;
        for (int i = 0; i < n; ++i)
            benchmark::DoNotOptimize(q.value(i));
    }
    return rows;
}

void BenchDatabase::close()
{
    // The connection goes first, then the database it was using; resetting m_current makes the
    // next use() build anew.
    m_db.reset();
    dropPg();
    m_current = -1;
}

// Names must match exactly: "sqlite, postgres" is refused for its space, and an empty text for its
// one empty name. The list is overwritten even when a mistake is returned.
QString readBackends(const QString &text, QStringList &backends)
{
    backends = text.split(QLatin1Char(','));
    for (const QString &b : backends)
        if (b != QLatin1String("sqlite") && b != QLatin1String("postgres"))
            return QStringLiteral("--backends takes sqlite and postgres");
    return {};
}

int runBenchmarks(int argc, char **argv, BenchDatabase &db)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    try {
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        // Done while the QApplication still exists, because a db at namespace scope outlives main.
        db.close();
    } catch (const DbError &e) {
        qCritical("%s\n%s", qPrintable(e.message()), qPrintable(e.statement()));
        return 1;
    }
    return 0;
}
