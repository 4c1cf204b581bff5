/*
 * Turns bound values into PostgreSQL literals and splices them into the statement in place of its
 * question marks. inlined() first works out which polymorphic calls already get a type from some
 * argument, then copies the text and writes each value. Outside such calls literal() decides the
 * form alone; inside them a cast is added where the server would otherwise have no type to go by.
 */
#include "PostgresLiterals.h"

#include "DbError.h"

#include <QDateTime>
#include <QLocale>

namespace {

// "x-:p" with a negative value must not become "x--5", a comment.
QString keptApartFromAMinus(const QString &number)
{
    return number.startsWith(QLatin1Char('-')) ? QLatin1Char('(') + number + QLatin1Char(')')
                                               : number;
}

// Whether the literal of the value carries a type of its own.
bool typedValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::QString:
    case QMetaType::QChar:
    case QMetaType::QTime:
        return false;
    // A non-null byte array is written with a bytea cast, but a null one gets none of its own and
    // so cannot give a call its type.
    case QMetaType::QByteArray:
        return !value.isNull();
    default:
        return true; // numbers, date-times, and nulls of those types
    }
}

// The casts match what literal() writes for real values: dates become timestamps, and booleans are
// numeric because they are written as 1 or 0.
QString typedNull(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return QStringLiteral("NULL::timestamp");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return QStringLiteral("NULL::numeric");
    default:
        return QStringLiteral("NULL::text");
    }
}

QString stamp(const QDateTime &dt)
{
    return QLatin1Char('\'') + dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))
           + QStringLiteral("'::timestamp");
}

} // namespace

namespace PostgresLiterals {

QString text(const QString &value)
{
    // The client library takes the statement as a C string, which would end at the NUL.
    if (value.contains(QChar(0)))
        throw DbError(QStringLiteral("Text with a NUL character cannot be sent to the database"));
    QString out;
    out.reserve(value.size() + 4);
    out += QLatin1String("E'");
    for (const QChar c : value) {
        // Quotes and backslashes are doubled: it's becomes E'it''s' and a\b becomes E'a\\b'.
        if (c == u'\'' || c == u'\\')
            out += c;
        out += c;
    }
    out += QLatin1Char('\'');
    return out;
}

QString literal(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral("NULL");
    switch (value.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // An invalid date-time formats as empty text, which the server would refuse as a
        // timestamp.
        return dt.isValid() ? stamp(dt) : QStringLiteral("NULL");
    }
    case QMetaType::QDate:
        return stamp(QDateTime(value.toDate(), QTime(0, 0)));
    case QMetaType::Bool:
        // Numbers instead of true and false, because PostgreSQL does not compare a boolean with a
        // numeric column implicitly.
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        if (!qIsFinite(d))
            throw DbError(QStringLiteral("Not a finite number: %1").arg(d));
        // The shortest digits that read back as the same double, so 0.1 stays 0.1.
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
        return keptApartFromAMinus(value.toString());
    case QMetaType::QByteArray:
        // The statement holds two backslashes, which the escape string reduces to the one that
        // starts bytea's hex form: bytes 01 AB give E'\\x01ab'::bytea.
        return QStringLiteral("E'\\\\x") + QString::fromLatin1(value.toByteArray().toHex())
               + QStringLiteral("'::bytea");
    case QMetaType::QTime:
        return text(value.toTime().toString(QStringLiteral("HH:mm:ss.zzz")));
    default:
        return text(value.toString());
    }
}

QString inlined(const ParsedSql &parsed, const QVariantList &values)
{
    // Which polymorphic calls get a type from the values bound into them.
    QList<bool> typed;
    // This pass must finish before any text is written, since a later argument can type an earlier
    // one. In nvl(:a, :b) with an untyped null and 5, the 5 marks the call as typed and the null
    // can stay bare; with two untyped nulls both become NULL::text.
    typed.reserve(parsed.polymorphicCalls.size());
    for (const SqlPolymorphicCall &call : parsed.polymorphicCalls)
        typed << call.typed;
    for (qsizetype i = 0; i < parsed.calls.size(); ++i) {
        const int call = parsed.calls.at(i);
        // A negative index means the value stands outside any polymorphic call. A missing value
        // reads as an invalid QVariant and types nothing.
        if (call >= 0 && typedValue(values.value(i)))
            typed[call] = true;
    }

    QString out;
    out.reserve(parsed.positional.size() + 16 * values.size());
    qsizetype from = 0;
    for (qsizetype i = 0; i < parsed.offsets.size(); ++i) {
        const qsizetype at = parsed.offsets.at(i);
        // Copies the text between two placeholders. For "a=? AND b=?" the offsets are 2 and 10:
        // first "a=" is copied, then from position 3 the seven characters " AND b=".
        out += QStringView(parsed.positional).mid(from, at - from);
        const QVariant value = values.value(i);
        const int call = parsed.calls.value(i, -1);
        if (call < 0) {
            out += literal(value);
        } else if (!value.isValid() || value.isNull()) {
            const QString &number = parsed.polymorphicCalls.at(call).numberType;
            // The number type found in the call comes first. Without one, a null that carries a Qt
            // type is cast to match it, and a null without any type is cast only if no other
            // argument types the call.
            if (!number.isEmpty())
                out += QStringLiteral("NULL::") + number;
            else if (value.metaType().isValid() || !typed.at(call))
                out += typedNull(value.metaType());
            else
                out += QStringLiteral("NULL");
        } else if (!typed.at(call) && !typedValue(value)) {
            // Quoted text alone has an unknown type, from which PostgreSQL cannot resolve a
            // polymorphic argument.
            out += literal(value) + QStringLiteral("::text");
        } else {
            out += literal(value);
        }
        from = at + 1;
    }
    out += QStringView(parsed.positional).mid(from);
    return out;
}

} // namespace PostgresLiterals
