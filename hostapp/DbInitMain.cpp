// torva-dbinit: creates the schema and server objects of a plant database and, with --demo,
// loads the demo plant. Takes the host's --db and --password-file; --roles adds the
// PostgreSQL roles after the schema, --backup DIR copies an SQLite database online instead.

#include "DbRoles.h"
#include "HostOptions.h"
#include "SqliteOnlineBackup.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "host/serverobjects/SchemaInstaller.h"
#include "host/serverobjects/ServerObjects.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("torva-dbinit"));
    QTextStream err(stderr);

    const HostOptions options =
        HostOptions::parse(QCoreApplication::arguments(), HostOptions::Program::DbInit);
    if (options.exitCode >= 0)
        return options.exitCode;
    if (!options.error.isEmpty()) {
        err << "torva-dbinit: " << options.error << Qt::endl;
        return 2;
    }
    options.usePasswordFile();

    ServerObjects::registerSqliteFunctions();
    try {
        if (!options.backupFolder.isEmpty()) {
            for (const QString &file :
                 SqliteOnlineBackup::copyDatabase(options.connectionParams, options.backupFolder))
                QTextStream(stdout) << file << Qt::endl;
            return 0;
        }
        Database setup(QStringLiteral("Host_Setup"));
        setup.setParams(options.connectionParams);
        setup.open();
        SchemaInstaller::install(setup);
        if (options.demo)
            SchemaInstaller::loadDemo(setup);
        if (options.roles)
            DbRoles::install(setup);
        setup.close();
    } catch (const DbError &e) {
        err << "torva-dbinit: " << e.message() << Qt::endl;
        return 1;
    }
    return 0;
}
