#include "SqliteConnectionSetup.h"

#include "DbError.h"
#include "Dialect.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

void createOwnerOnly(const QString &path)
{
    if (path.isEmpty() || path == QLatin1String(":memory:")
        || path.startsWith(QLatin1String("file:")))
        return;
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd >= 0)
        ::close(fd);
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
        createOwnerOnly(path);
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

bool beginTransaction(QSqlDatabase &db, QSqlError &error)
{
    QSqlQuery begin(db);
    if (begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return true;
    error = begin.lastError();
    return false;
}

} // namespace SqliteConnectionSetup
