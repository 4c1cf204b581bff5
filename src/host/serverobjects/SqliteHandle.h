#pragma once

#include <QSqlDatabase>

struct sqlite3;

// The native handle under a Qt SQLite connection.
namespace SqliteHandle {
// nullptr when the connection is not an open QSQLITE one.
sqlite3 *of(const QSqlDatabase &connection);
}
