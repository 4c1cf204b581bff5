#pragma once

class Database;

// The roles of a PostgreSQL plant database: the schemas' owner and the login-less roles an
// administrator grants to logins (stations, office windows, reports). Needs a login that may
// create roles and change owners (the server's superuser). Idempotent; run after every schema
// install so new objects get their owner and grants.
namespace DbRoles {

// Raises DbError naming the failing statement; refuses an SQLite database, which has no
// roles.
void install(Database &db);

} // namespace DbRoles
