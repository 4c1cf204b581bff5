#pragma once

#include "db/Database.h"

#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// A fresh, empty database for the backend this test program runs on (TORVA_TEST_BACKEND:
// "sqlite", the default, or "postgres" on the cluster named by TORVA_TEST_PG).
//
//   initTestCase(): m_db = TestDatabase::create("labels"); if (!m_db) return; // skipped/failed
//
// Each call makes a new database: a new SQLite file in a temporary folder, or a new
// PostgreSQL database (dropped again when the TestDatabase goes away).
class TestDatabase
{
public:
    ~TestDatabase();

    static Dialect::Kind backend();
    static QString backendName();

    // Creates the database and opens a Database of the given name on it. When PostgreSQL is
    // not configured: QSKIP-like message and nullptr, or a test failure when CI=true. Call from
    // a test function (uses QTest's skip/fail).
    static std::unique_ptr<TestDatabase> create(const QString &label,
                                                const QString &databaseName = "Data_Base");

    Database &database() { return *m_database; }
    Database *operator->() { return m_database.get(); }
    // The parameter list the database was opened with (for a second Database, a host
    // connection, or a worker).
    QStringList params() const { return m_params; }
    // The database as a program's --db takes it (sqlite:PATH or postgresql://...), for tests
    // that run the real programs on it.
    QString url() const;

    // Opens a plain Qt connection of the host's kind on the same database (the host's own
    // connection that DBSync attaches to).
    QSqlDatabase openHostConnection(const QString &connectionName) const;

private:
    TestDatabase() = default;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Database> m_database;
    QStringList m_params;
    QString m_pgName;
};

// Runs "expr" and on DbError fails the test with the driver's message and the statement.
#define TORVA_VERIFY_DB(expr)                                                                \
    do {                                                                                     \
        try {                                                                                \
            expr;                                                                            \
        } catch (const DbError &e__) {                                                       \
            QFAIL(qPrintable(QStringLiteral("%1\n  statement: %2")                           \
                                 .arg(e__.message(), e__.statement())));                     \
        }                                                                                    \
    } while (0)
