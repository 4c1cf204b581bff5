#pragma once

#include "ParamParser.h"

#include <QSqlQuery>
#include <QVariantList>

class Database;

// Runs one statement on the calling thread's connection of a database. Statements without
// parameters run as they are. With parameters: SQLite prepares once and binds positionally;
// SQLite keeps its prepared statements for the next runner of the same text
// (SqliteStatementCache). PostgreSQL gets the values written into the text as literals, because a server-side
// prepare must know every parameter's type up front and fails on ":p IS NULL" (and, inside a
// transaction, would abort it). PostgresLiterals writes them (see there).
class StatementRunner
{
public:
    StatementRunner(Database &db, const QString &sql);
    ~StatementRunner();
    StatementRunner(const StatementRunner &) = delete;
    StatementRunner &operator=(const StatementRunner &) = delete;

    const ParsedSql &parsed() const { return m_parsed; }
    // Runs with one value per occurrence of a parameter. Throws DbError when refused.
    QSqlQuery &run(const QVariantList &values, bool forSelect);
    QSqlQuery &query() { return m_query; }

private:
    const QString &statementText() const;
    void execute(const QString &text, const QVariantList &bound);
    Database &m_db;
    QString m_sql;
    ParsedSql m_parsed;
    QSqlQuery m_query;
    bool m_prepared = false;
    bool m_inline = false;
    bool m_cached = false; // SQLite: the statement comes from and goes back to the cache
};
