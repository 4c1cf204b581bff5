/*
 * Empties or creates the database a soak run starts from, then has the init program fill it. The
 * url's prefix picks the path: for SQLite the old files are deleted and the url is kept, for
 * anything else the database is dropped and created over an admin connection and the url's path is
 * replaced by the new name. Both paths end in one run of the init program. A bad name or url, a
 * failed statement or a failed init returns an empty string with the reason in *error.
 */
#include "SoakFreshDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

namespace {

bool createPostgres(const QUrl &server, const QString &name, QString *error)
{
    const QString connection = QStringLiteral("soak-admin");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
        db.setHostName(server.host());
        db.setPort(server.port(5432));
        db.setUserName(server.userName());
        db.setPassword(server.password());
        // mid(1) drops the slash, so the path "/postgres" connects to postgres. It has to be
        // another database than the one being made, since PostgreSQL will not drop the database a
        // session is connected to.
        db.setDatabaseName(server.path().mid(1));
        if (!db.open()) {
            *error = db.lastError().text();
        } else {
            QSqlQuery q(db);
            // The name is checked to be a plain identifier before it reaches the text.
            ok = q.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name))
                 && q.exec(QStringLiteral("CREATE DATABASE %1").arg(name));
            if (!ok)
                *error = q.lastError().text();
            db.close();
        }
    }
    // Runs after the inner block has destroyed db and q, since Qt wants no handle left on a
    // connection when it is removed.
    QSqlDatabase::removeDatabase(connection);
    return ok;
}

} // namespace

QString makeFreshDatabase(const QString &url, const QString &name, const QString &dbInitBinary,
                          QString *error)
{
    static const QRegularExpression identifier(QStringLiteral("^[a-z_][a-z0-9_]{0,40}$"));
    QString fresh;
    if (url.startsWith(QLatin1String("sqlite:"))) {
        fresh = url;
        // The main file and the files of its attached schemas (NAME.SCHEMA.db), with their
        // journals.
        const QFileInfo main(url.mid(7));
        QDir folder = main.absoluteDir();
        folder.mkpath(QStringLiteral("."));
        // For plant.db the stem is plant and the pattern plant.*, which matches plant.db,
        // plant.torva_pcp.db and plant.db-wal.
        const QString stem = main.completeBaseName();
        for (const QString &f : folder.entryList({stem + QStringLiteral(".*")}, QDir::Files))
            folder.remove(f);
    } else {
        if (!identifier.match(name).hasMatch()) {
            *error = QStringLiteral("--fresh takes a lower-case name of letters, digits and _");
            return {};
        }
        QUrl server(url);
        if (!server.isValid() || server.host().isEmpty()) {
            *error = QStringLiteral("not a server url: ") + url;
            return {};
        }
        if (!createPostgres(server, name, error))
            return {};
        server.setPath(QLatin1Char('/') + name);
        fresh = server.toString();
    }
    QProcess init;
    init.setProcessChannelMode(QProcess::MergedChannels);
    init.start(dbInitBinary, {QStringLiteral("--db"), fresh, QStringLiteral("--demo")});
    if (!init.waitForFinished(300000) || init.exitStatus() != QProcess::NormalExit
        || init.exitCode() != 0) {
        *error = QStringLiteral("torva-dbinit failed: ") + QString::fromUtf8(init.readAll());
        return {};
    }
    return fresh;
}
