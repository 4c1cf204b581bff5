#pragma once

#include <QSqlDatabase>

// What every new SQLite connection of this layer needs before any statement runs: the ERP's
// schemas attached as files beside the main one, a busy timeout so connections of two threads
// wait for each other instead of failing, foreign keys enforced, and the rollback journal
// (see apply() for why not WAL). Idempotent.
namespace SqliteConnectionSetup {

void apply(QSqlDatabase &db);

// "dir/plant.db" -> "dir/plant.torva_pcp.db"; in-memory databases stay in memory.
QString schemaFilePath(const QString &mainFile, const QString &schema);

constexpr int BusyTimeoutMs = 10000;

} // namespace SqliteConnectionSetup

// What every new PostgreSQL connection of this layer gets.
namespace PostgresConnectionSetup {

// Connection options: a time-out for a server that accepts and never answers (seconds given,
// 10 when empty or not a number) and TCP keepalives, so a dead server or network is noticed
// on an idle connection too.
QString connectOptions(const QString &timeoutSeconds);

// The session's time zone set to the station's.
void apply(QSqlDatabase &db);

} // namespace PostgresConnectionSetup
