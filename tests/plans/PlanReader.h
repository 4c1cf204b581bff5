#pragma once

#include "db/Database.h"
#include "db/StatementTrace.h"

#include <QList>
#include <QString>
#include <QStringList>

// Reads the server's plan of a statement and tells which tables of a watched set it would
// read whole. A plant's production tables grow by millions of rows a year: a statement the
// station runs per box, or a window per refresh, must reach them through an index.
//
// PostgreSQL: EXPLAIN with sequential scans priced out of reach, so that a sequential scan
// left in the plan means no index can serve the filter, however small the test's tables are;
// an index scan without an index condition (a walk over the whole index) counts as well.
// SQLite: EXPLAIN QUERY PLAN; any SCAN of a watched table (bare, or over an index) counts, and
// so does a Bloom filter on one (built by reading the table whole).
class PlanReader
{
public:
    struct FullScan
    {
        QString table;
        QString detail; // the plan line that reads it whole
    };

    PlanReader(Database &db, const QStringList &watchedTables);

    // Statements that only steer a transaction or a session have no plan: empty.
    QList<FullScan> fullScans(const TracedStatement &statement);

    // The text with its literal values replaced, so one statement run with other values is
    // read once.
    static QString shape(const TracedStatement &statement);

private:
    QList<FullScan> postgresScans(const QString &text);
    QList<FullScan> sqliteScans(const TracedStatement &statement);
    QString watchedTable(const QString &name) const;

    Database &m_db;
    QStringList m_watched; // lower case, without schema
};
