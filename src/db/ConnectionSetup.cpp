#include "ConnectionSetup.h"

#include "DbError.h"
#include "Dialect.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimeZone>
#include <QDateTime>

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
    // Rollback journal, not WAL, on every file: a box is recorded in tables of several
    // attached files in one transaction, and only the rollback journal commits such a
    // transaction atomically across files (a super-journal names each file's journal); under
    // WAL each file commits on its own and a crash between them keeps half of it. The price,
    // a commit waiting for readers to finish, stays small: reads hold their lock only while a
    // statement runs (datasets fetch their rows when they open), and writers queue on
    // BEGIN IMMEDIATE with the busy timeout. Setting a file already in this mode is a no-op.
    if (!mainFile.isEmpty() && mainFile != QLatin1String(":memory:")) {
        run(db, QStringLiteral("PRAGMA main.journal_mode = DELETE"));
        for (const QString &schema : Dialect::schemaNames())
            run(db, QStringLiteral("PRAGMA %1.journal_mode = DELETE").arg(schema));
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

void apply(QSqlDatabase &db)
{
    // "Now" on the server is the session's zone: a station's production day must follow the
    // station's clock, also on a server that runs in UTC.
    const QByteArray zone = QTimeZone::systemTimeZoneId();
    QSqlQuery q(db);
    if (!zone.isEmpty()) {
        QString name = QString::fromLatin1(zone);
        name.replace(QLatin1Char('\''), QStringLiteral("''"));
        if (q.exec(QStringLiteral("SELECT set_config('TimeZone', '%1', false)").arg(name)))
            return;
    }
    // A zone the server does not know by name: the station's present offset from UTC.
    const int minutes = QDateTime::currentDateTime().offsetFromUtc() / 60;
    const QString offset = QStringLiteral("%1%2:%3")
                               .arg(minutes < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                               .arg(qAbs(minutes) / 60, 2, 10, QLatin1Char('0'))
                               .arg(qAbs(minutes) % 60, 2, 10, QLatin1Char('0'));
    run(db, QStringLiteral("SET TIME ZONE INTERVAL '%1' HOUR TO MINUTE").arg(offset));
}

} // namespace PostgresConnectionSetup
