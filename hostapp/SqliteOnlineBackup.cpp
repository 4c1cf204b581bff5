/*
 * Copies an SQLite main file and its schema files into a folder as one consistent set.
 * copyDatabase takes the path from the parameters and hands it to copy, which checks every source
 * and target name before it opens a connection. One source connection then attaches the schema
 * files, holds a read transaction over all of them and feeds each file to its own backup. Failures
 * travel as DbError, and the connections close themselves on the way out.
 */
#include "SqliteOnlineBackup.h"

#include "db/DbError.h"
#include "db/Dialect.h"
#include "db/SqliteConnectionSetup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <sqlite3.h>

namespace {

// SQLite can hand back a handle even when opening fails, so the destructor closes whatever is
// there on every path, exceptions included.
struct Connection
{
    sqlite3 *handle = nullptr;
    ~Connection()
    {
        if (handle)
            sqlite3_close_v2(handle);
    }
};

QString messageOf(sqlite3 *db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

int exec(sqlite3 *db, const QString &sql)
{
    return sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
}

void open(Connection &c, const QString &path, int flags)
{
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &c.handle, flags, nullptr)
        != SQLITE_OK)
        throw DbError(QStringLiteral("cannot open %1: %2")
                          .arg(path, c.handle ? messageOf(c.handle) : QString()));
}

// One read transaction holding every file. A writer in the middle of its commit makes a
// file busy: then nothing is held (the writer must not wait for a half-taken snapshot)
// and it is tried again.
void holdEveryFile(sqlite3 *db, const QStringList &schemas)
{
    // 500 tries with 20 ms between them give a busy writer about ten seconds.
    constexpr int attempts = 500;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        // A plain BEGIN takes no lock; the first read of each schema does. That is why every
        // schema is queried here, and the count itself is thrown away.
        int rc = exec(db, QStringLiteral("BEGIN"));
        for (const QString &schema : schemas) {
            if (rc != SQLITE_OK)
                break;
            rc = exec(db, QStringLiteral("SELECT count(*) FROM %1.sqlite_master").arg(schema));
        }
        if (rc == SQLITE_OK)
            return;
        // Read before the ROLLBACK, which would replace the connection's last error.
        const QString why = messageOf(db);
        exec(db, QStringLiteral("ROLLBACK"));
        if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
            throw DbError(QStringLiteral("cannot read the database: %1").arg(why));
        QThread::msleep(20);
    }
    throw DbError(QStringLiteral("the database stayed busy; no copy was taken"));
}

// Copies one schema under a ".part" name and renames it when complete. The backup reads through
// the source connection, so it sees the state held by holdEveryFile.
void copyOne(sqlite3 *source, const QString &schema, const QString &target)
{
    const QString partial = target + QStringLiteral(".part");
    QFile::remove(partial);
    {
        // This block ends before the rename so that the copy is closed by then.
        Connection destination;
        open(destination, partial, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        sqlite3_backup *backup = sqlite3_backup_init(destination.handle, "main", source,
                                                     schema.toUtf8().constData());
        if (!backup)
            throw DbError(QStringLiteral("cannot copy %1: %2")
                              .arg(schema, messageOf(destination.handle)));
        // -1 copies all pages in one step. The backup must be finished even after a failed step,
        // to release it; the error is then found on the destination handle.
        const int step = sqlite3_backup_step(backup, -1);
        const int finish = sqlite3_backup_finish(backup);
        if (step != SQLITE_DONE || finish != SQLITE_OK)
            throw DbError(QStringLiteral("cannot copy %1: %2")
                              .arg(schema, messageOf(destination.handle)));
    }
    // QFile::rename does not overwrite: it fails if the target has appeared meanwhile.
    if (!QFile::rename(partial, target))
        throw DbError(QStringLiteral("cannot name the copy %1").arg(target));
}

} // namespace

QStringList SqliteOnlineBackup::copy(const QString &mainFile, const QString &folder)
{
    const QFileInfo main(mainFile);
    if (!main.isFile())
        throw DbError(QStringLiteral("no database file %1").arg(mainFile));
    // Schema name (as the connection knows it) and its file.
    QList<QPair<QString, QString>> files{{QStringLiteral("main"), main.absoluteFilePath()}};
    // The main file stays at index 0: the attach loop starts at 1, and written follows the same
    // order as files.
    for (const QString &schema : Dialect::schemaNames()) {
        const QString path = SqliteConnectionSetup::schemaFilePath(main.absoluteFilePath(),
                                                                   schema);
        if (!QFileInfo(path).isFile())
            throw DbError(QStringLiteral("schema file %1 is missing").arg(path));
        files.append({schema, path});
    }
    if (!QDir().mkpath(folder))
        throw DbError(QStringLiteral("cannot make the folder %1").arg(folder));
    const QDir target(folder);
    QStringList written;
    for (const auto &[schema, path] : std::as_const(files)) {
        const QString copyPath = target.absoluteFilePath(QFileInfo(path).fileName());
        // All names are checked before anything is copied, so the clean-up below deals with names
        // that were free at this point.
        if (QFileInfo::exists(copyPath))
            throw DbError(QStringLiteral("%1 exists already; a copy never replaces another")
                              .arg(copyPath));
        written << copyPath;
    }

    // Read-write, so a journal a crashed writer left behind is rolled back first, as any
    // connection of the stations would.
    Connection source;
    open(source, main.absoluteFilePath(), SQLITE_OPEN_READWRITE);
    QStringList schemas{QStringLiteral("main")};
    for (qsizetype i = 1; i < files.size(); ++i) {
        QString path = files[i].second;
        // The path goes into a quoted SQL literal, so a quote is doubled: /data/o'x.db becomes
        // /data/o''x.db.
        path.replace(QLatin1Char('\''), QStringLiteral("''"));
        // Attaching reads the file's schema: a writer in the middle of its commit makes it
        // busy for a moment. No busy timeout here (see holdEveryFile): try again instead.
        const QString attach =
            QStringLiteral("ATTACH DATABASE '%1' AS %2").arg(path, files[i].first);
        int rc = exec(source.handle, attach);
        // Counting starts at 1 because the first try was made above.
        for (int attempt = 1; (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && attempt < 500;
             ++attempt) {
            QThread::msleep(20);
            rc = exec(source.handle, attach);
        }
        if (rc != SQLITE_OK)
            throw DbError(QStringLiteral("cannot attach %1: %2")
                              .arg(files[i].second, messageOf(source.handle)));
        schemas << files[i].first;
    }
    holdEveryFile(source.handle, schemas);
    try {
        for (qsizetype i = 0; i < files.size(); ++i)
            copyOne(source.handle, files[i].first, written[i]);
    } catch (...) {
        // A set is only useful whole, so copies already renamed are removed too. Removing a name
        // not yet made just returns false.
        exec(source.handle, QStringLiteral("ROLLBACK"));
        for (const QString &f : std::as_const(written))
            QFile::remove(f);
        throw;
    }
    exec(source.handle, QStringLiteral("COMMIT"));
    return written;
}

QStringList SqliteOnlineBackup::copyDatabase(const QStringList &connectionParams,
                                             const QString &folder)
{
    if (!connectionParams.contains(QStringLiteral("BACKEND=sqlite")))
        throw DbError(QStringLiteral("--backup is for an SQLite database; a PostgreSQL "
                                     "server is copied with pg_dump (torva-backup)"));
    // The first DATABASE line wins; 9 is the length of "DATABASE=".
    for (const QString &line : connectionParams)
        if (line.startsWith(QLatin1String("DATABASE=")))
            return copy(line.mid(9), folder);
    throw DbError(QStringLiteral("no database file given"));
}
