// torva-host: opens the database, hands the session over to libtorvapcp.so and offers its
// windows in a menu, the way the ERP's own host program does.
//
// Like the ERP's host it holds no copy of the library's code: its connection is plain Qt SQL
// and the schema is created by torva-dbinit, a process of its own.

#include "HostConnection.h"
#include "HostMainWindow.h"
#include "HostOptions.h"
#include "HostSession.h"
#include "LinhaDeComando.h"
#include "TorvaLibrary.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QSqlDatabase>
#include <QTextStream>

namespace {

const QString hostConnectionName = QStringLiteral("torva_host");

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

// Creates the schema and, when asked, the demo plant, in a child process; its output is ours.
bool prepareDatabase(const HostOptions &options)
{
    QStringList arguments{QStringLiteral("--db"), options.databaseUrl};
    if (!options.passwordFile.isEmpty())
        arguments << QStringLiteral("--password-file") << options.passwordFile;
    if (options.demo)
        arguments << QStringLiteral("--demo");
    QProcess dbinit;
    dbinit.setProcessChannelMode(QProcess::ForwardedChannels);
    dbinit.start(QDir(QApplication::applicationDirPath()).filePath(QStringLiteral("torva-dbinit")),
                 arguments);
    if (!dbinit.waitForStarted()) {
        err() << "torva-host: cannot run torva-dbinit: " << dbinit.errorString() << Qt::endl;
        return false;
    }
    dbinit.waitForFinished(-1);
    return dbinit.exitStatus() == QProcess::NormalExit && dbinit.exitCode() == 0;
}

} // namespace

int main(int argc, char **argv)
{
    // The command line first: --help, --version and a mistake need no display, and a refused
    // command touches nothing.
    QCoreApplication::setApplicationName(QStringLiteral("torva-host"));
    const HostOptions options = HostOptions::parse(LinhaDeComando::argumentos(argc, argv));
    if (options.exitCode >= 0)
        return options.exitCode;
    if (!options.error.isEmpty()) {
        err() << "torva-host: " << options.error << Qt::endl;
        return 2;
    }
    QApplication app(argc, argv);
    // The library's own connections (worker threads) find the password where this one does.
    options.usePasswordFile();

    if ((options.initDb || options.demo) && !prepareDatabase(options)) {
        err() << "torva-host: database set-up failed" << Qt::endl;
        return 1;
    }

    QString error;
    QSqlDatabase host = HostConnection::open(options.connectionParams, hostConnectionName, &error);
    if (!host.isValid()) {
        err() << "torva-host: cannot open the database: " << error << Qt::endl;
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
