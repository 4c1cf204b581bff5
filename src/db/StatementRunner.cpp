#include "StatementRunner.h"

#include "Database.h"
#include "DbError.h"
#include "SqlValues.h"

#include <QLocale>
#include <QSqlDriver>
#include <QSqlField>

StatementRunner::StatementRunner(Database &db, const QString &sql)
    : m_db(db)
    , m_sql(sql)
    , m_parsed(ParamParser::parse(sql))
    , m_query(db.connection())
{
    // Numbers come as numbers, not as text of arbitrary precision.
    m_query.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    m_inline = db.dialect().isPostgreSQL();
}

namespace {

// "x-:p" with a negative value must not become "x--5", a comment.
QString keptApartFromAMinus(const QString &number)
{
    return number.startsWith(QLatin1Char('-')) ? QLatin1Char('(') + number + QLatin1Char(')')
                                               : number;
}

QString literal(const QSqlDriver *driver, const QVariant &bindable)
{
    if (!bindable.isValid() || bindable.isNull())
        return QStringLiteral("NULL");
    switch (bindable.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = bindable.toDouble();
        if (!qIsFinite(d))
            throw DbError(QStringLiteral("Not a finite number: %1").arg(d));
        return keptApartFromAMinus(QString::number(d, 'g', QLocale::FloatingPointShortest));
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return keptApartFromAMinus(bindable.toString());
    case QMetaType::QByteArray: {
        QSqlField f(QString(), bindable.metaType());
        f.setValue(bindable);
        return driver->formatValue(f);
    }
    default: {
        // Text (dates come as text too): an untyped literal takes the type its place needs.
        QSqlField f(QString(), QMetaType(QMetaType::QString));
        f.setValue(bindable.toString());
        return driver->formatValue(f);
    }
    }
}

} // namespace

QSqlQuery &StatementRunner::run(const QVariantList &values, bool forSelect)
{
    m_query.setForwardOnly(forSelect);
    if (m_parsed.occurrences.isEmpty()) {
        if (!m_query.exec(m_sql))
            throw SqlValues::statementError(m_query.lastError(), m_sql);
        return m_query;
    }
    if (m_inline) {
        const QSqlDriver *driver = m_query.driver();
        QString text;
        text.reserve(m_parsed.positional.size() + 16 * values.size());
        qsizetype from = 0;
        for (qsizetype i = 0; i < m_parsed.offsets.size(); ++i) {
            const qsizetype at = m_parsed.offsets.at(i);
            text += QStringView(m_parsed.positional).mid(from, at - from);
            text += literal(driver, SqlValues::toBindable(values.value(i)));
            from = at + 1;
        }
        text += QStringView(m_parsed.positional).mid(from);
        if (!m_query.exec(text))
            throw SqlValues::statementError(m_query.lastError(), m_sql);
        return m_query;
    }
    if (!m_prepared) {
        if (!m_query.prepare(m_parsed.positional))
            throw SqlValues::statementError(m_query.lastError(), m_sql);
        m_prepared = true;
    }
    for (qsizetype i = 0; i < values.size(); ++i)
        m_query.bindValue(int(i), SqlValues::toBindable(values.at(i)));
    if (!m_query.exec())
        throw SqlValues::statementError(m_query.lastError(), m_sql);
    return m_query;
}
