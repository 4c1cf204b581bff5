// torva-dbinit: creates the schema and server objects of a plant database and, with --demo,
// loads the demo plant. Takes the host's --db and --password-file.

#include "HostOptions.h"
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
        Database setup(QStringLiteral("Host_Setup"));
        setup.setParams(options.connectionParams);
        setup.open();
        SchemaInstaller::install(setup);
        if (options.demo)
            SchemaInstaller::loadDemo(setup);
        setup.close();
    } catch (const DbError &e) {
        err << "torva-dbinit: " << e.message() << Qt::endl;
        return 1;
    }
    return 0;
}
