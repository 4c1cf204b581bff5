/*
 * Supplies PostgreSQL's wording for SQL fragments as text; nothing is executed here. Expressions
 * are inserted exactly as given, while sequence names and date values are quoted through
 * stringLiteral().
 */
#include "PostgresDialect.h"

QString PostgresDialect::nextValueSql(const QString &sequence) const
{
    return QStringLiteral("SELECT nextval(%1)").arg(stringLiteral(sequence.trimmed().toLower()));
}

QString PostgresDialect::serverTimeSql() const
{
    return QStringLiteral("SELECT localtimestamp");
}

// The login, not the role enabled after connecting (current_user would answer the role).
QString PostgresDialect::databaseUserSql() const
{
    return QStringLiteral("SELECT upper(session_user)");
}

QString PostgresDialect::routineName(const QString &oracleName) const
{
    // schema.package.name -> schema.package_name; schema.name stays.
    QStringList parts = oracleName.trimmed().toLower().split(QLatin1Char('.'));
    // One or two parts are only trimmed and lower-cased. With more, everything after the schema is
    // joined by underscores: A.B.C.D becomes a.b_c_d.
    if (parts.size() <= 2)
        return parts.join(QLatin1Char('.'));
    const QString schema = parts.takeFirst();
    return schema + QLatin1Char('.') + parts.join(QLatin1Char('_'));
}

QString PostgresDialect::dateOnly(const QString &expr) const
{
    return QStringLiteral("CAST(%1 AS date)").arg(expr);
}

QString PostgresDialect::nextDay(const QString &expr) const
{
    // Adding an integer to a date counts days, and the cast first drops the time of day.
    return QStringLiteral("(CAST(%1 AS date) + 1)").arg(expr);
}

QString PostgresDialect::minuteOfDay(const QString &expr) const
{
    // The expression is written twice, so the server may evaluate it twice. 13:45:50 gives 13 * 60
    // + 45 = 825; the seconds are left out.
    return QStringLiteral("CAST(EXTRACT(HOUR FROM %1) * 60 + EXTRACT(MINUTE FROM %1) AS INTEGER)")
        .arg(expr);
}

QString PostgresDialect::dateLiteral(const QDateTime &value) const
{
    return QStringLiteral("TIMESTAMP ")
           + stringLiteral(value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
}
