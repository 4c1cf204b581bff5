#include "StatementRunner.h"

#include "Database.h"
#include "DbError.h"
#include "PostgresLiterals.h"
#include "SqlValues.h"
#include "SqliteStatementCache.h"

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
        if (m_parsed.occurrences.isEmpty()) {
            if (!m_query.exec(m_sql))
                throw m_db.statementError(m_query.lastError(), m_sql);
            return m_query;
        }
        const QString text = PostgresLiterals::inlined(m_parsed, values);
        if (!m_query.exec(text))
            throw m_db.statementError(m_query.lastError(), m_sql);
        return m_query;
    }
    if (!m_prepared) {
        if (!m_query.prepare(statementText()))
            throw m_db.statementError(m_query.lastError(), m_sql);
        m_prepared = true;
    }
    for (qsizetype i = 0; i < values.size(); ++i)
        m_query.bindValue(int(i), SqlValues::toBindable(values.at(i)));
    if (!m_query.exec())
        throw m_db.statementError(m_query.lastError(), m_sql);
    return m_query;
}
