/*
 * Turns NAME=value lines into an open Qt SQL connection registered under the given name:
 * PostgreSQL, or SQLite with the torva schema attached from its own file. On failure the name is
 * removed again, so that it can be used for another try.
 */
#include "HostConnection.h"

#include <QFileInfo>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// The first line with the name wins, in upper or lower case; a missing name gives an empty string.
QString value(const QStringList &params, const QString &name)
{
    const QString prefix = name + QLatin1Char('=');
    for (const QString &line : params) {
        if (line.startsWith(prefix, Qt::CaseInsensitive))
            return line.mid(prefix.size());
    }
    return {};
}

// The plant's schemas are files beside the main one: "dir/plant.db" holds "torva" in
// "dir/plant.torva.db".
QString schemaFile(const QString &mainFile, const QString &schema)
{
    // Only the last suffix is split off: dir/plant.v2.db gives dir/plant.v2.torva.db, and a name
    // without a suffix, plant, gives plant.torva.
    const QFileInfo info(mainFile);
    QString name = info.completeBaseName() + QLatin1Char('.') + schema;
    if (!info.suffix().isEmpty())
        name += QLatin1Char('.') + info.suffix();
    return info.dir().filePath(name);
}

bool fail(const QString &connectionName, const QString &why, QString *error)
{
    *error = why;
    // Qt needs every QSqlDatabase and query of the connection gone by now, so open empties its own
    // before calling.
    QSqlDatabase::removeDatabase(connectionName);
    return false;
}

} // namespace

QSqlDatabase HostConnection::open(const QStringList &params, const QString &connectionName,
                                  QString *error)
{
    const QString backend = value(params, QStringLiteral("BACKEND")).trimmed().toLower();
    const bool postgres = backend.startsWith(QLatin1String("postgres"));
    const QString file = value(params, QStringLiteral("DATABASE"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(
            postgres ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), connectionName);
        db.setDatabaseName(file);
        if (postgres) {
            db.setHostName(value(params, QStringLiteral("SERVER NAME")));
            const QString port = value(params, QStringLiteral("PORT")).trimmed();
            if (!port.isEmpty())
                db.setPort(port.toInt());
            db.setUserName(value(params, QStringLiteral("USER NAME")));
            // A server that accepts and never answers must not hang the host.
            db.setConnectOptions(QStringLiteral("connect_timeout=15"));
        } else {
            // Wait up to 10 s for another connection's lock before failing as busy.
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        }
        if (!db.open()) {
            const QString why = db.lastError().text();
            db = QSqlDatabase();
            fail(connectionName, why, error);
            return {};
        }
        if (!postgres) {
            QSqlQuery attach(db);
            // A bound value needs no quoting, whatever characters the path holds.
            attach.prepare(QStringLiteral("ATTACH DATABASE ? AS torva"));
            attach.addBindValue(schemaFile(file, QStringLiteral("torva")));
            if (!attach.exec()) {
                const QString why = attach.lastError().text();
                attach = QSqlQuery();
                db.close();
                db = QSqlDatabase();
                fail(connectionName, why, error);
                return {};
            }
        }
    }
    // false: just look the connection up, as it is open already.
    return QSqlDatabase::database(connectionName, false);
}
