#include "ServerObjects.h"

#include "SqliteHandle.h"
#include "SqliteOracleFunctions.h"
#include "SqlitePackageFunctions.h"
#include "SqliteSession.h"
#include "SqliteValues.h"

#include "db/Database.h"
#include "db/DbError.h"

#include <QSqlQuery>
#include <QSqlError>
#include <mutex>
#include <sqlite3.h>

namespace {

// Oracle's one-row table, and the list of database accounts the user search joins with.
void createSessionObjects(sqlite3 *handle)
{
    SqliteValues::exec(handle, QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS dual"
                                              " (dummy VARCHAR(1))"));
    SqliteValues::exec(handle, QStringLiteral("INSERT INTO temp.dual (dummy) SELECT 'X'"
                                              " WHERE NOT EXISTS (SELECT 1 FROM temp.dual)"));
    // No accounts on this backend: the ERP's registered users stand for them, with the user
    // of this connection always among them.
    SqliteValues::exec(handle,
                       QStringLiteral("CREATE TEMP VIEW IF NOT EXISTS all_users AS"
                                      " SELECT upper(usuario) AS username FROM torva.usuario"
                                      " UNION SELECT torva_database_user()"));
}

void setUpSqlite(QSqlDatabase &connection)
{
    sqlite3 *handle = SqliteHandle::of(connection);
    if (!handle)
        return;
    try {
        if (!SqliteSession::find(handle)) {
            SqliteSession *session = SqliteSession::create(handle, connection.userName());
            if (!SqlitePackageFunctions::registerOn(handle, session)
                || !SqliteOracleFunctions::registerOn(handle))
                throw SqliteValues::Error(QString::fromUtf8(sqlite3_errmsg(handle)));
        }
        createSessionObjects(handle);
    } catch (const SqliteValues::Error &e) {
        throw DbError(QStringLiteral("cannot prepare the SQLite connection: ") + e.message(),
                      {}, e.message());
    }
}

void setUpPostgres(QSqlDatabase &connection)
{
    QSqlQuery query(connection);
    const QString sql = QStringLiteral("SELECT set_config('search_path', '%1', false)")
                            .arg(QLatin1String(ServerObjects::postgresSearchPath()));
    if (!query.exec(sql))
        throw DbError(QStringLiteral("cannot set the search path"), sql,
                      query.lastError().text());
}

// Loading the library is enough for every later SQLite connection to have the functions,
// also when the host opens an existing database without installing anything.
const bool registeredAtLoad = (ServerObjects::registerSqliteFunctions(), true);

} // namespace

const char *ServerObjects::postgresSearchPath()
{
    // Our own overrides in public come before the built-ins; orafce's Oracle-style functions
    // (nvl, decode, dual...) after them, so no built-in type is shadowed by orafce's.
    return "\"$user\", public, pg_catalog, oracle";
}

void ServerObjects::registerSqliteFunctions()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Database::addConnectionSetup([](QSqlDatabase &connection) {
            if (connection.driverName() == QLatin1String("QSQLITE"))
                setUpSqlite(connection);
        });
    });
}

void ServerObjects::setUpConnection(QSqlDatabase &connection)
{
    if (connection.driverName() == QLatin1String("QSQLITE"))
        setUpSqlite(connection);
    else if (connection.driverName() == QLatin1String("QPSQL"))
        setUpPostgres(connection);
}
