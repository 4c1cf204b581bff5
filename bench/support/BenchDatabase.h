#pragma once

#include "db/Database.h"

#include <QString>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>

// The "Data_Base" a benchmark runs on: SQLite in a temporary folder, or a database of its
// own on the test PostgreSQL server ($TORVA_TEST_PG), made and filled when first asked for
// and dropped when the other backend is asked for or the benchmark closes it.
class BenchDatabase
{
public:
    BenchDatabase(QString pgNamePrefix, std::function<void(Database &)> fill);

    // 0 SQLite, 1 PostgreSQL; false when no PostgreSQL server is configured.
    bool use(int backend);
    // use() by name ("sqlite" or "postgres"); false, having said on stderr that the backend
    // is skipped, when it is not configured.
    bool useBackend(const QString &backend);
    // A fill: the schema and the demo plant.
    static void installDemoPlant(Database &d);
    // The backend of the benchmark's argument; false (the benchmark marked skipped) when it
    // is not configured.
    bool useFor(benchmark::State &state);
    // The statement straight through QSqlQuery, every value of every row read: the bare
    // figure a window is compared with. Returns the rows.
    int bareFetch(const QString &sql) const;
    void close();

    Database &operator*() const { return *m_db; }
    Database *operator->() const { return m_db.get(); }

    // Runs a statement straight on the connection; a failure ends the benchmark.
    static void run(Database &d, const QString &sql);

private:
    void dropPg();

    QString m_prefix;
    std::function<void(Database &)> m_fill;
    std::unique_ptr<QTemporaryDir> m_tempDir;
    std::unique_ptr<Database> m_db;
    int m_current = -1;
    QString m_pgName;
};

// Reads a --backends list ("sqlite,postgres") into backends; the mistake, or empty.
QString readBackends(const QString &text, QStringList &backends);

// A benchmark program's main: offscreen unless told otherwise, the registered benchmarks
// run, the database closed (a PostgreSQL one dropped). 1 when a statement failed.
int runBenchmarks(int argc, char **argv, BenchDatabase &db);
