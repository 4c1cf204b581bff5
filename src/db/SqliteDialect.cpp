/*
 * Builds the SQLite text for each operation from expressions and names handed in by the caller,
 * without running anything.
 */
#include "SqliteDialect.h"

QString SqliteDialect::nextValueSql(const QString &sequence) const
{
    return QStringLiteral("SELECT nextval(%1)").arg(stringLiteral(sequence.trimmed().toLower()));
}

QString SqliteDialect::serverTimeSql() const
{
    return QStringLiteral("SELECT strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime')");
}

QString SqliteDialect::databaseUserSql() const
{
    return QStringLiteral("SELECT torva_database_user()");
}

QString SqliteDialect::routineName(const QString &oracleName) const
{
    // "PKG.SUB.NAME" becomes "pkg_sub_name", because a dot cannot be part of a plain SQLite
    // function name.
    return oracleName.trimmed().toLower().replace(QLatin1Char('.'), QLatin1Char('_'));
}

QString SqliteDialect::dateOnly(const QString &expr) const
{
    return QStringLiteral("date(%1)").arg(expr);
}

QString SqliteDialect::nextDay(const QString &expr) const
{
    return QStringLiteral("date(%1, '+1 day')").arg(expr);
}

QString SqliteDialect::minuteOfDay(const QString &expr) const
{
    // arg() fills both %1 places and leaves %H and %M alone, so expr appears twice in the SQL. A
    // time of 08:30 gives 8 * 60 + 30 = 510.
    return QStringLiteral("(CAST(strftime('%H', %1) AS INTEGER) * 60"
                          " + CAST(strftime('%M', %1) AS INTEGER))")
        .arg(expr);
}

QString SqliteDialect::dateLiteral(const QDateTime &value) const
{
    return stringLiteral(value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
}
