// torva-host: opens the database, hands the session over to libtorvapcp.so and offers its
// windows in a menu, the way the ERP's own host program does.

#include "HostMainWindow.h"
#include "HostOptions.h"
#include "HostSession.h"
#include "TorvaLibrary.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "host/serverobjects/SchemaInstaller.h"
#include "host/serverobjects/ServerObjects.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QTextStream>

namespace {

const QString hostConnectionName = QStringLiteral("torva_host");

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

// Creates the schema and, when asked, the demo plant, on a connection of its own.
void prepareDatabase(const QStringList &params, bool demo)
{
    Database setup(QStringLiteral("Host_Setup"));
    setup.setParams(params);
    setup.open();
    SchemaInstaller::install(setup);
    if (demo)
        SchemaInstaller::loadDemo(setup);
    setup.close();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("torva-host"));

    const HostOptions options = HostOptions::parse(QApplication::arguments());
    if (!options.error.isEmpty()) {
        err() << "torva-host: " << options.error << Qt::endl;
        return 2;
    }
    QStringList params = options.connectionParams;
    if (!options.password.isEmpty()) {
        params << QStringLiteral("PASSWORD=") + options.password;
        // The library opens connections of its own (worker threads) without a password in
        // the session rows; the client library reads it from the process environment.
        qputenv("PGPASSWORD", options.password.toUtf8());
    }

    ServerObjects::registerSqliteFunctions();
    try {
        if (options.initDb || options.demo)
            prepareDatabase(params, options.demo);
    } catch (const DbError &e) {
        err() << "torva-host: database set-up failed: " << e.message() << Qt::endl;
        return 1;
    }

    QSqlDatabase host;
    try {
        host = Database::openQtConnection(params, hostConnectionName);
    } catch (const DbError &e) {
        err() << "torva-host: cannot open the database: " << e.message() << Qt::endl;
        return 1;
    }

    TorvaLibrary library;
    if (!library.load(QApplication::applicationDirPath())) {
        err() << "torva-host: " << library.error() << Qt::endl;
        return 1;
    }

    auto resync = [&](int language) {
        QString error;
        if (!HostSession::writeRows(host, options.connectionParams, language, options.company,
                                    &error)) {
            err() << "torva-host: cannot write the session rows: " << error << Qt::endl;
            return false;
        }
        try {
            library.dbSync(nullptr, &host, nullptr);
        } catch (const std::exception &e) {
            err() << "torva-host: DBSync failed: " << e.what() << Qt::endl;
            return false;
        }
        return true;
    };
    if (!resync(options.language))
        return 1;

    int result = 0;
    if (options.quitAfterInit) {
        QTextStream(stdout) << "torva-host: library ready" << Qt::endl;
    } else {
        HostMainWindow window(library, resync, options.language);
        window.show();
        result = QApplication::exec();
    }
    library.libExit();
    return result;
}
