#pragma once

#include <QSqlDatabase>
#include <QSqlError>

// What every new SQLite connection of this layer needs before any statement runs: the ERP's
// schemas attached as files beside the main one, a busy timeout so connections of two threads
// wait for each other instead of failing, foreign keys enforced, and the rollback journal
// (see apply() for why not WAL). Idempotent.
namespace SqliteConnectionSetup {

void apply(QSqlDatabase &db);

// "dir/plant.db" -> "dir/plant.torva_pcp.db"; in-memory databases stay in memory.
QString schemaFilePath(const QString &mainFile, const QString &schema);

// Creates a database file that does not exist yet readable and writable by its owner only
// (the files hold the integration's credentials; SQLite gives its journals the same mode).
// Existing files, memory databases and URIs are left alone.
void createOwnerOnly(const QString &path);

constexpr int BusyTimeoutMs = 10000;

// Starts a write transaction: the write lock is taken up front and writers wait for each
// other (busy timeout). A deferred transaction that reads first and then writes fails at once
// when another connection writes meanwhile. False with the error when refused.
bool beginTransaction(QSqlDatabase &db, QSqlError &error);

} // namespace SqliteConnectionSetup
