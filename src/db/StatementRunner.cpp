/*
 * Takes one SQL text from parsing to execution, along one of two paths fixed in the constructor.
 * For PostgreSQL, run() writes the values into the text and sends it whole; otherwise it prepares
 * the text once, binds by position and executes. Both paths end in execute(), which throws on
 * failure and reports successes to the trace. Runs share one query object, so a new run replaces
 * the previous result.
 */
#include "StatementRunner.h"

#include "Database.h"
#include "DbError.h"
#include "PostgresLiterals.h"
#include "SqlValues.h"
#include "SqliteStatementCache.h"
#include "StatementTrace.h"

#include <QElapsedTimer>

#include <QLocale>
#include <QSqlDriver>
#include <QSqlField>

StatementRunner::StatementRunner(Database &db, const QString &sql)
    : m_db(db)
    , m_sql(sql)
    , m_parsed(ParamParser::parse(sql))
{
    const QSqlDatabase connection = db.connection();
    m_inline = db.dialect().isPostgreSQL();
    if (m_inline) {
        m_query = QSqlQuery(connection);
    } else {
        m_cached = true;
        m_query = SqliteStatementCache::take(connection, statementText(), &m_prepared);
    }
    // Numbers come as numbers, not as text of arbitrary precision.
    m_query.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
}

StatementRunner::~StatementRunner()
{
    // Only a statement that was prepared goes back, under the same text that take() looked it up
    // by.
    if (m_cached && m_prepared)
        SqliteStatementCache::give(statementText(), std::move(m_query));
}

const QString &StatementRunner::statementText() const
{
    return m_parsed.occurrences.isEmpty() ? m_sql : m_parsed.positional;
}


QSqlQuery &StatementRunner::run(const QVariantList &values, bool forSelect)
{
    m_query.setForwardOnly(forSelect);
    if (m_inline) {
        const QString text = m_parsed.occurrences.isEmpty()
                                 ? m_sql
                                 : PostgresLiterals::inlined(m_parsed, values);
        execute(text, {});
        return m_query;
    }
    if (!m_prepared) {
        if (!m_query.prepare(statementText()))
            throw m_db.statementError(m_query.lastError(), m_sql);
        m_prepared = true;
    }
    QVariantList bound;
    bound.reserve(values.size());
    // Values go by occurrence, not by name: a text using :A twice needs two values.
    for (qsizetype i = 0; i < values.size(); ++i) {
        bound.append(SqlValues::toBindable(values.at(i)));
        m_query.bindValue(int(i), bound.last());
    }
    execute(QString(), bound);
    return m_query;
}

// Runs the text (PostgreSQL) or the prepared statement (empty text), and tells the statement
// trace when one listens.
void StatementRunner::execute(const QString &text, const QVariantList &bound)
{
    const bool traced = StatementTrace::active();
    QElapsedTimer clock;
    if (traced)
        clock.start();
    const bool ok = text.isEmpty() ? m_query.exec() : m_query.exec(text);
    // The error gets the original text with its named parameters, not the positional or inlined
    // one that was run.
    if (!ok)
        throw m_db.statementError(m_query.lastError(), m_sql);
    if (traced)
        StatementTrace::report({m_db.dialect().kind(), text.isEmpty() ? statementText() : text,
                                bound, clock.nsecsElapsed()});
}
