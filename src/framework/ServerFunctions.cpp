/*
 * Asks the session's server for its user, its clock and sequence values: each exported function
 * opens a fresh Query with SQL from the dialect and reads the first column of the first row. A
 * missing user gives an empty text, while a missing time or sequence value raises DbError.
 */
#include "ServerFunctions.h"

#include "QueryDialect.h"
#include "SqlIdentifier.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"

namespace {

// Text date-times (SQLite) come back as ISO text; the server's clock has no zone.
QDateTime toDateTime(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate().startOfDay();
    const QString text = value.toString().trimmed();
    // ISO is tried first, then two blank-separated patterns, with milliseconds and without. Text
    // that fits none comes back as an invalid value, which DataHoraServidor turns into an error.
    QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid())
        parsed = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    if (!parsed.isValid())
        parsed = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return parsed;
}

} // namespace

QString UsuarioBanco()
{
    Query q;
    q.setSql(dialectOf(q).databaseUserSql());
    q.open();
    return q.isEmpty() ? QString() : q.field(0).asString();
}

QDateTime DataHoraServidor()
{
    Query q;
    q.setSql(dialectOf(q).serverTimeSql());
    q.open();
    if (q.isEmpty() || q.field(0).isNull())
        throw DbError(QStringLiteral("O servidor não informou a data/hora."),
                      q.sqlText());
    const QDateTime now = toDateTime(q.field(0).value());
    if (!now.isValid())
        throw DbError(QStringLiteral("Data/hora do servidor inválida: %1")
                          .arg(q.field(0).asString()),
                      q.sqlText());
    return now;
}

double ProximoSequencial(const QString &sequencia)
{
    const QString name = sequencia.trimmed();
    const QString failure = QStringLiteral("Sequence %1 não existe!").arg(name);
    // The name becomes part of the SQL text, so it is checked before the dialect receives it.
    if (!SqlIdentifier::isQualified(name))
        throw DbError(failure);
    try {
        Query q;
        q.setSql(dialectOf(q).nextValueSql(name));
        q.open();
        if (q.isEmpty() || q.field(0).isNull())
            throw DbError(failure);
        return q.field(0).asFloat();
    } catch (const std::exception &) {
        throw DbError(failure);
    }
}
