#pragma once

#include <QSqlDatabase>

// The database's stored objects as seen from a connection. On PostgreSQL they are PL/pgSQL
// functions created by the schema scripts; on SQLite they are C++ functions registered on each
// connection (named schema_package_function in lower case), together with the Oracle-style
// functions that the system's statements use (nvl, decode, to_char, ...) and a one-row "dual".
class ServerObjects
{
public:
    // Adds a set-up that every new connection of any Database runs (once per process).
    static void registerSqliteFunctions();

    // Prepares one open connection now; idempotent. SQLite (schemas already attached by the
    // data-access layer): registers the functions with this connection's session state,
    // creates "dual" and "all_users". PostgreSQL: puts the Oracle-style functions on the
    // session's search path.
    static void setUpConnection(QSqlDatabase &connection);

    // Search path of every session of a PostgreSQL database with the server objects.
    static const char *postgresSearchPath();
};
