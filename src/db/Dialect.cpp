/*
 * Composes the SQL shared by both backends out of the pieces each dialect overrides, and hands out
 * the dialect objects. A procedure call goes through callSql to functionSql, which asks
 * routineName for the backend's spelling. Arguments and column expressions are pasted in as they
 * stand; stringLiteral is the one place here that quotes.
 */
#include "Dialect.h"

#include "PostgresDialect.h"
#include "PostgresLiterals.h"
#include "SqliteDialect.h"

QString Dialect::callSql(const QString &oracleName, const QStringList &paramNames) const
{
    QStringList args;
    // A name may come with or without its colon: "P_ID" and ":P_ID" both become ":P_ID".
    args.reserve(paramNames.size());
    for (const QString &p : paramNames)
        args << (p.startsWith(QLatin1Char(':')) ? p : QLatin1Char(':') + p);
    return QStringLiteral("SELECT ") + functionSql(oracleName, args);
}

QString Dialect::functionSql(const QString &oracleName, const QStringList &args) const
{
    return routineName(oracleName) + QLatin1Char('(') + args.join(QStringLiteral(", "))
           + QLatin1Char(')');
}

QString Dialect::onDay(const QString &column, const QString &day) const
{
    // The day expression is written twice, so a named parameter in it occurs twice in the
    // statement. The three-argument arg() substitutes in one pass, so a "%1" inside an expression
    // is left alone.
    return QStringLiteral("(%1 >= %2 AND %1 < %3)").arg(column, dateOnly(day), nextDay(day));
}

QString Dialect::stringLiteral(const QString &text) const
{
    // A backslash would end the quote early on a PostgreSQL server whose strings take
    // backslash escapes (standard_conforming_strings off): an escape string reads the same
    // whatever that setting says.
    if (isPostgreSQL() && text.contains(QLatin1Char('\\')))
        return PostgresLiterals::text(text);
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

std::unique_ptr<Dialect> Dialect::create(Kind kind)
{
    if (kind == Kind::PostgreSQL)
        return std::make_unique<PostgresDialect>();
    return std::make_unique<SqliteDialect>();
}

const Dialect &Dialect::of(Kind kind)
{
    // C++ initialises local statics once even when threads meet here, and the references stay
    // valid until the program exits.
    static const std::unique_ptr<Dialect> sqlite = create(Kind::SQLite);
    static const std::unique_ptr<Dialect> postgres = create(Kind::PostgreSQL);
    return kind == Kind::PostgreSQL ? *postgres : *sqlite;
}

const QStringList &Dialect::schemaNames()
{
    static const QStringList names = {
        QStringLiteral("torva"),     QStringLiteral("torva_pcp"), QStringLiteral("torva_mat"),
        QStringLiteral("torva_fis"), QStringLiteral("torva_ven"), QStringLiteral("torva_pec"),
        QStringLiteral("torva_ger"), QStringLiteral("torva_rh"),
    };
    return names;
}
