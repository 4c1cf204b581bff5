#include "ScriptRunner.h"

#include "SqliteHandle.h"
#include "SqlStatementSplitter.h"

#include "db/Database.h"
#include "db/DbError.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <cstring>
#include <sqlite3.h>

void ScriptRunner::run(const QString &scriptName, const QString &text) const
{
    const bool ownTransaction = !m_db.inTransaction();
    if (ownTransaction)
        m_db.startTransaction();
    try {
        if (m_db.dialect().isSQLite())
            runSqlite(scriptName, text);
        else
            runPostgres(scriptName, text);
    } catch (...) {
        if (ownTransaction)
            m_db.rollback();
        throw;
    }
    if (ownTransaction)
        m_db.commit();
}

namespace {

// SQLite has no ADD COLUMN IF NOT EXISTS: a column a script adds that an earlier install
// already added is done, as on PostgreSQL.
bool colunaJaExiste(const QString &statement, const QString &driverText)
{
    static const QRegularExpression comentario(QStringLiteral("--[^\\n]*"));
    static const QRegularExpression addColumn(QStringLiteral("^ALTER TABLE \\S+ ADD COLUMN "),
                                              QRegularExpression::CaseInsensitiveOption);
    const QString semComentarios = QString(statement).remove(comentario).simplified();
    return driverText.startsWith(QLatin1String("duplicate column name"))
           && addColumn.match(semComentarios).hasMatch();
}

} // namespace

void ScriptRunner::runSqlite(const QString &scriptName, const QString &text) const
{
    // Straight on the native handle: the script may hold triggers, whose bodies have their own
    // semicolons, and SQLite itself knows where each statement ends.
    sqlite3 *handle = SqliteHandle::of(m_db.connection());
    if (!handle)
        throw DbError(scriptName + QStringLiteral(": no SQLite handle"));
    const QByteArray utf8 = text.toUtf8();
    const char *next = utf8.constData();
    while (next && *next) {
        sqlite3_stmt *stmt = nullptr;
        const char *tail = nullptr;
        int rc = sqlite3_prepare_v2(handle, next, -1, &stmt, &tail);
        if (rc != SQLITE_OK) {
            // The tail stops where parsing failed: report up to the end of the statement.
            const char *semicolon = strchr(next, ';');
            tail = semicolon ? semicolon + 1 : next + qstrlen(next);
        }
        const QString statement = QString::fromUtf8(next, int(tail - next)).trimmed();
        if (rc == SQLITE_OK && stmt) {
            do {
                rc = sqlite3_step(stmt);
            } while (rc == SQLITE_ROW);
            if (rc == SQLITE_DONE)
                rc = SQLITE_OK;
        }
        if (rc != SQLITE_OK) {
            const QString driverText = QString::fromUtf8(sqlite3_errmsg(handle));
            sqlite3_finalize(stmt);
            if (colunaJaExiste(statement, driverText)) {
                next = tail;
                continue;
            }
            throw DbError(scriptName + QStringLiteral(": ") + driverText, statement, driverText);
        }
        sqlite3_finalize(stmt);
        next = tail;
    }
}

void ScriptRunner::runPostgres(const QString &scriptName, const QString &text) const
{
    QSqlDatabase connection = m_db.connection();
    // "Already exists, skipping" notices of an idempotent install are no news.
    QSqlQuery quiet(connection);
    quiet.exec(QStringLiteral("SET LOCAL client_min_messages = warning"));
    for (const QString &statement : SqlStatementSplitter::split(text)) {
        QSqlQuery query(connection);
        if (!query.exec(statement)) {
            const QString driverText = query.lastError().text();
            throw DbError(scriptName + QStringLiteral(": ") + driverText, statement, driverText);
        }
    }
}
