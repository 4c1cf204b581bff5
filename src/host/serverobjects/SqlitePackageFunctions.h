#pragma once

struct sqlite3;
struct SqliteSession;

// The database's stored procedures and functions on SQLite, registered per connection under
// the names the dialect gives them ("TORVA.PKG_TORVA.SET_EMPRESA" becomes
// torva_pkg_torva_set_empresa). Procedures are functions that return null. Also nextval(name)
// over torva.sequencia and torva_database_user().
namespace SqlitePackageFunctions {
// The session is the connection's state; SQLite frees it when the connection closes.
bool registerOn(sqlite3 *handle, SqliteSession *session);
}
