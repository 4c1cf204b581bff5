/*
 * Drops the plain indexes of the tables to be filled and makes them again from the definitions
 * PostgreSQL gives for them. setAside returns an object that holds each name and its CREATE INDEX
 * text, and it has to live until restore has succeeded. On SQLite the list stays empty and restore
 * returns at once.
 */
#include "HistoryIndexes.h"

#include "HistoryConnections.h"

#include "db/Database.h"
#include "db/DbError.h"

#include <QSqlError>
#include <QRegularExpression>
#include <QSqlQuery>

namespace {

void run(Database &db, const QString &sql)
{
    QSqlQuery q(db.connection());
    if (!q.exec(sql))
        throw DbError(q.lastError().text(), sql, q.lastError().text());
}

} // namespace

bool HistoryIndexes::worthSettingAside(Database &db, qint64 boxes)
{
    if (!db.dialect().isPostgreSQL())
        return false;
    QSqlQuery q(db.connection());
    // reltuples can be -1 for a table never analysed; GREATEST makes that 0, so a fill of any size
    // qualifies. With 1,000,000 rows estimated, 400,000 boxes keep the indexes and 1,000,000 set
    // them aside.
    const QString sql = QStringLiteral(
        "SELECT GREATEST(reltuples, 0) FROM pg_catalog.pg_class"
        " WHERE oid = CAST('torva_pcp.lote_entrada' AS regclass)");
    if (!q.exec(sql) || !q.next())
        throw DbError(q.lastError().text(), sql, q.lastError().text());
    return boxes >= q.value(0).toDouble();
}

HistoryIndexes HistoryIndexes::setAside(Database &db, const QStringList &tables)
{
    HistoryIndexes set;
    if (!db.dialect().isPostgreSQL() || tables.isEmpty())
        return set;
    QSqlQuery q(db.connection());
    // The last condition leaves out indexes that belong to a constraint, which DROP INDEX refuses
    // to remove. Names come quoted and with their schema, ready to be put into the DROP statement.
    q.prepare(QStringLiteral(
        "SELECT quote_ident(n.nspname) || '.' || quote_ident(ic.relname),"
        "       pg_catalog.pg_get_indexdef(i.indexrelid)"
        "  FROM pg_catalog.pg_index i"
        "  JOIN pg_catalog.pg_class ic ON ic.oid = i.indexrelid"
        "  JOIN pg_catalog.pg_namespace n ON n.oid = ic.relnamespace"
        " WHERE i.indrelid = CAST(? AS regclass)"
        "   AND NOT i.indisprimary AND NOT i.indisunique"
        "   AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_constraint c"
        "                    WHERE c.conindid = i.indexrelid)"
        " ORDER BY ic.relname"));
    for (const QString &table : tables) {
        q.addBindValue(table);
        if (!q.exec())
            throw DbError(q.lastError().text(), q.lastQuery(), q.lastError().text());
        while (q.next())
            set.m_definitions.append({q.value(0).toString(), q.value(1).toString()});
    }
    // Starts once the definitions of all tables are read, so a failing query above leaves every
    // index in place.
    for (const auto &[name, definition] : std::as_const(set.m_definitions))
        run(db, QStringLiteral("DROP INDEX ") + name);
    return set;
}

void HistoryIndexes::restore(Database &db, int connections)
{
    if (m_definitions.isEmpty())
        return;
    // Unique indexes were left out, so each text begins with these words. IF NOT EXISTS lets a
    // repeated restore pass over the indexes already made.
    static const QRegularExpression create(QStringLiteral("^CREATE INDEX "));
    QStringList statements;
    for (const auto &[name, definition] : std::as_const(m_definitions))
        statements << QString(definition).replace(create,
                                                   QStringLiteral("CREATE INDEX IF NOT EXISTS "));
    // Index builds sort in memory when they may; the session's default is small.
    HistoryConnections::runEach(db, connections, statements,
                                {QStringLiteral("SET maintenance_work_mem = '256MB'")},
                                {QStringLiteral("RESET maintenance_work_mem")});
    // Reached only when every statement succeeded; an exception keeps the list for another try.
    m_definitions.clear();
}
