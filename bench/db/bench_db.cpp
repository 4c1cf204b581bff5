// Data-access costs against plain Qt SQL in the same run:
//   Walk*    open a 100 000 x 10 result and read every value (Query keeps the rows in memory,
//            the baseline streams them forward-only);
//   Insert*  10 000 inserts in one transaction (cached updates applied vs prepared inserts).
// MemoryQuery reports the memory of an open Query as counters: rss growth against the raw
// size of the data (8 bytes per number or date-time, 2 bytes per character of text).
// SQLite always; PostgreSQL too when TORVA_TEST_PG names a server.
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/SystemZone.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

namespace {

// Fills the same two tables on each backend and times reading and inserting through Query next to
// plain QSqlQuery. setUp opens the databases into the globals sqlite and postgres before the
// benchmarks start, and tearDown closes them afterwards and drops the PostgreSQL one. Each
// benchmark takes its database from backend() by the argument "pg" and is skipped when there is
// none. The walk table is only read once filled, while both insert benchmarks empty ins at the
// start of every iteration.
constexpr int WalkRows = 100000;
constexpr int InsertRows = 10000;

// pgName is the database that setUp creates and tearDown drops; it stays empty for SQLite.
struct Backend
{
    std::unique_ptr<Database> db;
    QString pgName;
};

// Declared before the backends, so at exit it is destroyed after them and the SQLite file is
// closed before its folder is removed.
std::unique_ptr<QTemporaryDir> tempDir;
Backend sqlite, postgres;

// Runs a statement outside the timed paths. An error ends the process through qFatal, so it does
// not reach the DbError handler in main.
void run(Database &db, const QString &sql)
{
    QSqlQuery q(db.connection());
    if (!q.exec(sql))
        qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
}

// Creates both tables but leaves ins empty. One prepared statement in one transaction spares a
// commit for each of the 100 000 rows.
void fill(Database &db)
{
    run(db, "CREATE TABLE walk (id INTEGER, a INTEGER, b INTEGER, c DOUBLE PRECISION, "
            "d DOUBLE PRECISION, e VARCHAR(20), f VARCHAR(20), g TIMESTAMP, h INTEGER, "
            "i VARCHAR(20))");
    run(db, "CREATE TABLE ins (id INTEGER, a INTEGER, c DOUBLE PRECISION, e VARCHAR(20), "
            "g TIMESTAMP)");
    db.startTransaction();
    QSqlQuery q(db.connection());
    q.prepare("INSERT INTO walk VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const QString base = "2024-05-01 06:00:00.000";
    for (int r = 0; r < WalkRows; ++r) {
        // Row 1234, for example, gets a = 70, b = 3702, c = 308.5, e = "caixa 0234", f =
        // "lote-34", g = 06:20:34 and h = 0.
        q.bindValue(0, r);
        q.bindValue(1, r % 97);
        q.bindValue(2, r * 3);
        q.bindValue(3, r * 0.25);
        q.bindValue(4, r / 7.0);
        q.bindValue(5, QStringLiteral("caixa %1").arg(r % 1000, 4, 10, QLatin1Char('0')));
        q.bindValue(6, QStringLiteral("lote-%1").arg(r % 50));
        q.bindValue(7, QDateTime::fromString(base, "yyyy-MM-dd HH:mm:ss.zzz")
                           .addSecs(r)
                           .toString("yyyy-MM-dd HH:mm:ss.zzz"));
        q.bindValue(8, r % 2);
        q.bindValue(9, QStringLiteral("ok"));
        if (!q.exec())
            qFatal("fill: %s", qPrintable(q.lastError().text()));
    }
    db.commit();
}

// Gives a borrowed pointer, null when setUp found no PostgreSQL server; callers must check it
// before use.
Database *backend(int which)
{
    return which == 0 ? sqlite.db.get() : postgres.db.get();
}

// Resident memory of this process: the second field of statm counts pages, so 25 000 pages of 4096
// bytes are 102.4 MB. Returns 0 if the file cannot be opened or parsed.
long rssBytes()
{
    long pages = 0, resident = 0;
    FILE *f = fopen("/proc/self/statm", "r");
    if (f) {
        if (fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        fclose(f);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

// Adds up the values of all rows and leaves q at its end, so a later walk has to call first()
// again. Row 1234, with g read as a date-time, counts 7 x 8 bytes plus 20, 14 and 4 for its texts,
// 94 in all.
double rawBytes(Query &q)
{
    double bytes = 0;
    for (q.first(); !q.eof(); q.next()) {
        for (int i = 0; i < q.fieldCount(); ++i) {
            const QVariant v = q.field(i).value();
            bytes += v.typeId() == QMetaType::QString ? 2.0 * v.toString().size() : 8.0;
        }
    }
    return bytes;
}

void WalkQuery(benchmark::State &state)
{
    Database *db = backend(int(state.range(0)));
    if (!db) {
        state.SkipWithError("backend not configured");
        return;
    }
    for (auto _ : state) {
        // Created inside the loop, so each iteration pays for opening, walking and releasing the
        // rows.
        Query q(db);
        q.setSql("SELECT id, a, b, c, d, e, f, g, h, i FROM walk");
        q.open();
        const int n = q.fieldCount();
        for (q.first(); !q.eof(); q.next()) {
            for (int i = 0; i < n; ++i)
                benchmark::DoNotOptimize(q.field(i).value());
        }
    }
}

// Memory held by an open Query: rss growth against the raw data and against the same values
// held as plain QVariants (what any row cache of Qt values costs at least).
void MemoryQuery(benchmark::State &state)
{
    Database *db = backend(int(state.range(0)));
    if (!db) {
        state.SkipWithError("backend not configured");
        return;
    }
    long grown = 0;
    double raw = 0, variants = 0;
    for (auto _ : state) {
        // Hands free heap pages back to the system first. Otherwise the rows could settle in
        // memory already counted as resident, and the growth would come out too small.
        malloc_trim(0);
        const long before = rssBytes();
        Query q(db);
        q.setSql("SELECT id, a, b, c, d, e, f, g, h, i FROM walk");
        q.open();
        // Taken right after open(), before the walks below can allocate anything of their own.
        grown = rssBytes() - before;
        raw = rawBytes(q);
        // The variants alone: 100 000 rows x 10 fields x 32 bytes is 32 MB where a QVariant takes
        // 32 bytes. The walk below adds the text.
        variants = double(q.recordCount()) * q.fieldCount() * sizeof(QVariant);
        for (q.first(); !q.eof(); q.next()) {
            for (int i = 0; i < q.fieldCount(); ++i) {
                const QVariant v = q.field(i).value();
                if (v.typeId() == QMetaType::QString) // text payload: header + characters
                    variants += 16 + 2.0 * (v.toString().size() + 1);
            }
        }
    }
    state.counters["rss_growth_MB"] = grown / 1e6;
    state.counters["raw_MB"] = raw / 1e6;
    state.counters["qvariants_MB"] = variants / 1e6;
    // The guards keep an empty result from dividing by zero.
    state.counters["rss_per_raw"] = raw > 0 ? grown / raw : 0;
    state.counters["rss_per_qvariants"] = variants > 0 ? grown / variants : 0;
}

void WalkPlainQtSql(benchmark::State &state)
{
    Database *db = backend(int(state.range(0)));
    if (!db) {
        state.SkipWithError("backend not configured");
        return;
    }
    for (auto _ : state) {
        QSqlQuery q(db->connection());
        // Lets the driver drop each row once it is passed, so this baseline does not pay for a row
        // cache.
        q.setForwardOnly(true);
        // Asks for numerics as doubles, so that the driver need not return them as text.
        q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
        q.exec("SELECT id, a, b, c, d, e, f, g, h, i FROM walk");
        while (q.next()) {
            for (int i = 0; i < 10; ++i)
                benchmark::DoNotOptimize(q.value(i));
        }
    }
}

// The parameter names match the columns that InsertCachedUpdates selects; a column renamed in one
// has to be renamed in the other.
UpdateSql insertStatement()
{
    UpdateSql u;
    u.insertSql = "INSERT INTO ins (id, a, c, e, g) VALUES (:id, :a, :c, :e, :g)";
    return u;
}

// Start time shared by both insert benchmarks, so row r has the same g in each.
const QDateTime when(QDate(2024, 5, 1), QTime(6, 0));

void InsertCachedUpdates(benchmark::State &state)
{
    Database *db = backend(int(state.range(0)));
    if (!db) {
        state.SkipWithError("backend not configured");
        return;
    }
    for (auto _ : state) {
        // Emptying the table and building the 10 000 rows stay out of the measurement; what counts
        // is applying them, the commit, and releasing q at the end of the iteration.
        state.PauseTiming();
        run(*db, "DELETE FROM ins");
        Query q(db);
        // The table is empty at this point, so the select supplies the five fields and no rows.
        q.setSql("SELECT id, a, c, e, g FROM ins");
        q.setCachedUpdates(true);
        q.setUpdateSql(insertStatement());
        q.open();
        for (int r = 0; r < InsertRows; ++r) {
            q.append();
            q.field(0).setValue(r);
            q.field(1).setValue(r % 13);
            q.field(2).setValue(r * 1.5);
            q.field(3).setValue(QStringLiteral("caixa %1").arg(r));
            q.field(4).setValue(when.addSecs(r));
            q.post();
        }
        state.ResumeTiming();
        db->startTransaction();
        q.applyUpdates();
        db->commit();
    }
}

void InsertPlainQtSql(benchmark::State &state)
{
    Database *db = backend(int(state.range(0)));
    if (!db) {
        state.SkipWithError("backend not configured");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        run(*db, "DELETE FROM ins");
        // Only the delete is left out here: preparing, building the values and binding them are
        // all timed, unlike the row building in InsertCachedUpdates.
        state.ResumeTiming();
        // A QSqlDatabase is a handle, so the copy works on the same connection and its transaction
        // covers the inserts below.
        QSqlDatabase c = db->connection();
        c.transaction();
        QSqlQuery q(c);
        q.prepare("INSERT INTO ins (id, a, c, e, g) VALUES (?, ?, ?, ?, ?)");
        for (int r = 0; r < InsertRows; ++r) {
            q.bindValue(0, r);
            q.bindValue(1, r % 13);
            q.bindValue(2, r * 1.5);
            q.bindValue(3, QStringLiteral("caixa %1").arg(r));
            q.bindValue(4, when.addSecs(r).toString("yyyy-MM-dd HH:mm:ss.zzz"));
            if (!q.exec())
                qFatal("insert: %s", qPrintable(q.lastError().text()));
        }
        c.commit();
    }
}

void backends(benchmark::internal::Benchmark *b)
{
    b->ArgName("pg")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
}

BENCHMARK(WalkPlainQtSql)->Apply(backends);
BENCHMARK(WalkQuery)->Apply(backends);
// Registered without backends(): its results are the counters, which describe a single pass.
BENCHMARK(MemoryQuery)->ArgName("pg")->Arg(0)->Arg(1)->Iterations(1);
BENCHMARK(InsertPlainQtSql)->Apply(backends);
BENCHMARK(InsertCachedUpdates)->Apply(backends);

void setUp()
{
    tempDir = std::make_unique<QTemporaryDir>();
    sqlite.db = std::make_unique<Database>("bench_sqlite");
    sqlite.db->setParams({"BACKEND=sqlite", "DATABASE=" + tempDir->filePath("bench.db")});
    sqlite.db->open();
    fill(*sqlite.db);

    const QString pg = qEnvironmentVariable("TORVA_TEST_PG");
    if (pg.isEmpty())
        return;
    const QUrl url(pg);
    const QStringList server = {"BACKEND=postgres", "SERVER NAME=" + url.host(),
                                "PORT=" + QString::number(url.port(5432)),
                                "USER NAME=" + url.userName(), "PASSWORD=" + url.password()};
    // The process id keeps two runs on one server from using the same database name.
    postgres.pgName = QStringLiteral("torva_bench_%1").arg(QCoreApplication::applicationPid());
    {
        // CREATE DATABASE needs a connection to a database that already exists, here the one in
        // the URL. The scope closes that connection before the new database is opened.
        Database admin("bench_admin");
        // mid(1) drops the slash that starts a URL path: "/plant" becomes "plant".
        admin.setParams(server + QStringList{"DATABASE=" + url.path().mid(1)});
        admin.open();
        run(admin, "CREATE DATABASE " + postgres.pgName);
    }
    postgres.db = std::make_unique<Database>("bench_pg");
    postgres.db->setParams(server + QStringList{"DATABASE=" + postgres.pgName});
    postgres.db->open();
    fill(*postgres.db);
}

void tearDown()
{
    sqlite.db.reset();
    if (!postgres.db)
        return;
    // PostgreSQL refuses to drop a database from a connection to it, so ours is closed first and
    // the drop is sent through the URL's database. FORCE ends sessions still attached.
    postgres.db.reset();
    const QUrl url(qEnvironmentVariable("TORVA_TEST_PG"));
    Database admin("bench_admin");
    admin.setParams({"BACKEND=postgres", "SERVER NAME=" + url.host(),
                     "PORT=" + QString::number(url.port(5432)), "USER NAME=" + url.userName(),
                     "PASSWORD=" + url.password(), "DATABASE=" + url.path().mid(1)});
    admin.open();
    run(admin, "DROP DATABASE IF EXISTS " + postgres.pgName + " WITH (FORCE)");
}

} // namespace

int main(int argc, char **argv)
{
    SystemZone::readOnce(); // our own program: the zone file is read once, before any thread
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    try {
        // Needs the application object above, since Qt loads its SQL drivers as plugins. Filling
        // happens here, before any benchmark is timed.
        setUp();
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        tearDown();
    } catch (const DbError &e) {
        qCritical("%s\n%s", qPrintable(e.message()), qPrintable(e.statement()));
        return 1;
    }
    return 0;
}
