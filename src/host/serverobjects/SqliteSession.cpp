/*
 * Creates the per-connection session and keeps a process-wide map from SQLite handle to session,
 * so that code holding only the handle can find it. The map does not own the sessions; destroy
 * removes the entry and frees the object.
 */
#include "SqliteSession.h"

#include <QHash>
#include <QMutex>

namespace {

// Guards the handle-to-session map: connections open and close on several threads.
QMutex registryMutex;
QHash<sqlite3 *, SqliteSession *> &registry()
{
    static QHash<sqlite3 *, SqliteSession *> sessions;
    return sessions;
}

} // namespace

SqliteSession *SqliteSession::find(sqlite3 *handle)
{
    QMutexLocker lock(&registryMutex);
    return registry().value(handle, nullptr);
}

SqliteSession *SqliteSession::create(sqlite3 *handle, const QString &connectionUser)
{
    auto *session = new SqliteSession;
    session->handle = handle;
    const QString user = connectionUser.trimmed().toUpper();
    session->databaseUser = user.isEmpty() ? QStringLiteral("TORVA") : user;
    QMutexLocker lock(&registryMutex);
    registry().insert(handle, session);
    return session;
}

void SqliteSession::destroy(void *p)
{
    auto *session = static_cast<SqliteSession *>(p);
    {
        QMutexLocker lock(&registryMutex);
        // A later create for the same handle may have replaced the entry, which must then stay.
        if (registry().value(session->handle) == session)
            registry().remove(session->handle);
    }
    delete session;
}
