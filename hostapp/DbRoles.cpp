/*
 * Runs the SQL scripts built into the program's resources on a PostgreSQL database, and raises
 * DbError before the first one if the database is of another kind or no script is found.
 */
#include "DbRoles.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "host/serverobjects/ScriptRunner.h"

#include <QDir>
#include <QFile>

// The scripts are a resource of a static library: registered by hand.
static void initSqlResources()
{
    // This macro must not be used inside a namespace, hence a function of its own outside DbRoles.
    Q_INIT_RESOURCE(torva_sql);
}

void DbRoles::install(Database &db)
{
    if (!db.dialect().isPostgreSQL())
        throw DbError(QStringLiteral("roles are for a PostgreSQL database"));
    initSqlResources();
    const QDir folder(QStringLiteral(":/sql/postgres/roles"));
    // Sorted by name, so the file names set the order of the scripts.
    const QStringList names = folder.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    if (names.isEmpty())
        throw DbError(QStringLiteral("the role scripts are missing from this build"));
    const ScriptRunner runner(db);
    for (const QString &name : names) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            throw DbError(QStringLiteral("cannot read %1").arg(file.fileName()));
        runner.run(QStringLiteral("sql/postgres/roles/") + name,
                   QString::fromUtf8(file.readAll()));
    }
}
