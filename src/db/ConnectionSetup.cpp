#include "ConnectionSetup.h"

#include "DbError.h"
#include "Dialect.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace {

void run(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw DbError(QStringLiteral("Connection set-up failed: %1").arg(q.lastError().text()),
                      sql, q.lastError().text());
}

} // namespace

namespace SqliteConnectionSetup {

QString schemaFilePath(const QString &mainFile, const QString &schema)
{
    if (mainFile.isEmpty() || mainFile == QLatin1String(":memory:")
        || mainFile.startsWith(QLatin1String("file::memory:")))
        return QStringLiteral(":memory:");
    const QFileInfo info(mainFile);
    QString name = info.completeBaseName() + QLatin1Char('.') + schema;
    if (!info.suffix().isEmpty())
        name += QLatin1Char('.') + info.suffix();
    return info.dir().filePath(name);
}

void apply(QSqlDatabase &db)
{
    run(db, QStringLiteral("PRAGMA busy_timeout = %1").arg(BusyTimeoutMs));
    run(db, QStringLiteral("PRAGMA foreign_keys = ON"));

    QSet<QString> attached;
    {
        QSqlQuery list(db);
        if (!list.exec(QStringLiteral("PRAGMA database_list")))
            throw DbError(QStringLiteral("Connection set-up failed: %1")
                              .arg(list.lastError().text()),
                          QStringLiteral("PRAGMA database_list"), list.lastError().text());
        while (list.next())
            attached.insert(list.value(1).toString().toLower());
    }
    const QString mainFile = db.databaseName();
    for (const QString &schema : Dialect::schemaNames()) {
        if (attached.contains(schema))
            continue;
        QString path = schemaFilePath(mainFile, schema);
        path.replace(QLatin1Char('\''), QStringLiteral("''"));
        run(db, QStringLiteral("ATTACH DATABASE '%1' AS %2").arg(path, schema));
    }
}

} // namespace SqliteConnectionSetup

namespace PostgresConnectionSetup {

QString connectOptions(const QString &timeoutSeconds)
{
    bool ok = false;
    int seconds = timeoutSeconds.trimmed().toInt(&ok);
    if (!ok || seconds <= 0)
        seconds = 10;
    return QStringLiteral("connect_timeout=%1;keepalives=1;keepalives_idle=30;"
                          "keepalives_interval=10;keepalives_count=3")
        .arg(seconds);
}

void apply(QSqlDatabase &)
{
}

} // namespace PostgresConnectionSetup
