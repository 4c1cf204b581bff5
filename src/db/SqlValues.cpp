/*
 * Converts QVariant values between the form held in rows, the form bound to a statement and the
 * form used to compare them. coerce() is the centre: it turns a value into a field's type, using
 * textOf() for text fields and the two date parsers for date fields. sameValue() relies on
 * coerce() and textOf(), so a change in either also changes which values count as equal. Values
 * that cannot be bound, or that fail the number and date conversions, raise DbError; the ISO
 * parser reports failure by returning false.
 */
#include "SqlValues.h"

#include "DbError.h"

#include <QLocale>

#include <cmath>

namespace {

const QString &emptyText()
{
    static const QString empty = QStringLiteral("");
    return empty;
}

// Accepts ASCII digits only. ok is cleared on failure but never set to true, so one flag can
// collect the result of several calls. The caller must have checked that the range lies inside s.
int digits(QStringView s, qsizetype from, qsizetype count, bool &ok)
{
    int v = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = s.at(i).unicode();
        if (c < u'0' || c > u'9') {
            ok = false;
            return 0;
        }
        v = v * 10 + (c - u'0');
    }
    return v;
}

// A format has to match the whole text, and a date alone gives midnight. The result is an invalid
// QDateTime when none fits.
QDateTime parseDisplayDateTime(const QString &text)
{
    static const char *formats[] = {"dd/MM/yyyy HH:mm:ss.zzz", "dd/MM/yyyy HH:mm:ss",
                                    "dd/MM/yyyy HH:mm", "dd/MM/yyyy"};
    for (const char *f : formats) {
        const QDateTime dt = QDateTime::fromString(text, QLatin1String(f));
        if (dt.isValid())
            return dt;
    }
    return {};
}

} // namespace

namespace SqlValues {

QVariant toBindable(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QVariant();
    switch (value.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // A variant can hold an invalid date-time without being null itself; it is bound as null
        // rather than as the text of an invalid date.
        if (!dt.isValid())
            return QVariant();
        return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    }
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss.zzz"));
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::Double:
    case QMetaType::Float:
        // SQLite would store NaN as null and infinities as such: refused on both backends.
        if (!qIsFinite(value.toDouble()))
            throw DbError(QStringLiteral("Not a finite number: %1").arg(value.toDouble()));
        return value;
    case QMetaType::QString:
        if (value.toString().isEmpty())
            return emptyText(); // a null QString would bind as NULL
        return value;
    default:
        return value;
    }
}

bool parseIsoDateTime(QStringView s, QDateTime &out)
{
    QDate date;
    QTime time;
    if (!parseIsoDateTime(s, date, time))
        return false;
    // Built without a zone, so the date and time are taken as local time. out is left untouched
    // when parsing fails.
    out = QDateTime(date, time);
    return true;
}

bool parseIsoDateTime(QStringView s, QDate &outDate, QTime &outTime)
{
    const qsizetype n = s.size();
    // The lengths are a date (10), a date with seconds (19), and that plus a dot and 1 to 6
    // fraction digits (21 to 26); 20 would be a dot with no digits. This check also keeps the
    // fixed positions read below inside the text.
    if (n != 10 && n != 19 && !(n >= 21 && n <= 26))
        return false;
    if (s.at(4) != u'-' || s.at(7) != u'-')
        return false;
    bool ok = true;
    const int y = digits(s, 0, 4, ok);
    const int mo = digits(s, 5, 2, ok);
    const int d = digits(s, 8, 2, ok);
    if (!ok)
        return false;
    const QDate date(y, mo, d);
    // Digits alone are not enough: "2024-02-30" gets this far and is refused here.
    if (!date.isValid())
        return false;
    if (n == 10) {
        outDate = date;
        outTime = QTime(0, 0);
        return true;
    }
    if ((s.at(10) != u' ' && s.at(10) != u'T') || s.at(13) != u':' || s.at(16) != u':')
        return false;
    const int h = digits(s, 11, 2, ok);
    const int mi = digits(s, 14, 2, ok);
    const int sec = digits(s, 17, 2, ok);
    int ms = 0;
    if (n > 19) {
        if (s.at(19) != u'.')
            return false;
        // Fraction of 1 to 6 digits; milliseconds kept.
        const qsizetype fd = n - 20;
        const int frac = digits(s, 20, fd, ok);
        // Scales to milliseconds and cuts off the rest: ".5" gives 5 * 100 = 500, ".25" gives 25 *
        // 10 = 250, and ".123456" gives 123456 / 1000 = 123.
        ms = fd >= 3 ? frac / int(std::pow(10, fd - 3)) : frac * (fd == 1 ? 100 : 10);
    }
    if (!ok)
        return false;
    const QTime time(h, mi, sec, ms);
    if (!time.isValid())
        return false;
    outDate = date;
    outTime = time;
    return true;
}

// Looks for name fragments, and the first match wins, so the order of the tests matters: a type
// holding both "DATE" and "CHAR" is a date-time. "NUMBER(10)" matches "NUM" and becomes Double; a
// name that matches nothing becomes text.
QMetaType sqliteDeclaredType(const QByteArray &declared)
{
    const QByteArray t = declared.toUpper();
    if (t.isEmpty())
        return QMetaType();
    if (t.contains("DATE") || t.contains("TIME"))
        return QMetaType(QMetaType::QDateTime);
    if (t.contains("INT"))
        return QMetaType(QMetaType::LongLong);
    if (t.contains("CHAR") || t.contains("CLOB") || t.contains("TEXT"))
        return QMetaType(QMetaType::QString);
    if (t.contains("BLOB") || t.contains("RAW"))
        return QMetaType(QMetaType::QByteArray);
    if (t.contains("BOOL"))
        return QMetaType(QMetaType::Bool);
    if (t.contains("REAL") || t.contains("FLOA") || t.contains("DOUB") || t.contains("NUM")
        || t.contains("DEC"))
        return QMetaType(QMetaType::Double);
    return QMetaType(QMetaType::QString);
}

// Bool is left out, so coerce() and sameValue() handle it apart from the numbers.
bool isNumeric(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

bool isDateTimeType(QMetaType type)
{
    return type.id() == QMetaType::QDateTime || type.id() == QMetaType::QDate;
}

QVariant coerce(const QVariant &value, QMetaType type, const QString &fieldName)
{
    if (!value.isValid() || value.isNull())
        return QVariant();
    // A value already of the field's type is returned as it is, before any parsing or rounding.
    if (!type.isValid() || value.metaType() == type)
        return value;
    const auto fail = [&] {
        return DbError(QStringLiteral("'%1' is not a valid value for field '%2'")
                           .arg(value.toString(), fieldName));
    };
    if (type.id() == QMetaType::QString)
        return QVariant(textOf(value));
    if (isNumeric(type)) {
        QVariant source = value;
        if (value.typeId() == QMetaType::QString) {
            const QString text = value.toString().trimmed();
            if (text.isEmpty())
                return QVariant();
            bool ok = false;
            // The C locale goes first so that "12.5" reads the same for every user; the default
            // locale is tried only when that fails, for instance for "12,5" where the comma is the
            // decimal sign.
            double d = QLocale::c().toDouble(text, &ok);
            if (!ok)
                d = QLocale().toDouble(text, &ok);
            if (!ok)
                throw fail();
            source = d;
        } else if (value.typeId() == QMetaType::Bool) {
            source = value.toBool() ? 1 : 0;
        }
        if (type.id() == QMetaType::Double || type.id() == QMetaType::Float)
            return QVariant(source.toDouble());
        bool ok = false;
        const double d = source.toDouble(&ok);
        if (!ok)
            throw fail();
        // Integers skip the double, which cannot hold every whole number above 2^53 exactly.
        if (source.typeId() == QMetaType::LongLong || source.typeId() == QMetaType::Int)
            return QVariant(source.toLongLong());
        // Fractions are rounded, not cut: "3.7" is stored as 4. Integer fields of any width get a
        // qlonglong.
        return QVariant(qlonglong(qRound64(d)));
    }
    if (isDateTimeType(type)) {
        switch (value.typeId()) {
        case QMetaType::QDateTime:
            return value;
        case QMetaType::QDate:
            return QDateTime(value.toDate(), QTime(0, 0));
        case QMetaType::QString: {
            const QString text = value.toString().trimmed();
            if (text.isEmpty())
                return QVariant();
            QDateTime dt;
            // The stored form is tried before the day-first display formats.
            if (parseIsoDateTime(text, dt))
                return dt;
            dt = parseDisplayDateTime(text);
            if (dt.isValid())
                return dt;
            throw fail();
        }
        default:
            throw fail();
        }
    }
    // Converts a copy, because a failed convert() clears the variant it works on; the original
    // value is then returned unchanged.
    QVariant converted = value;
    if (converted.convert(type))
        return converted;
    return value;
}

QString textOf(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 gives "0.3".
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

bool sameValue(const QVariant &a, const QVariant &b)
{
    const bool an = !a.isValid() || a.isNull();
    const bool bn = !b.isValid() || b.isNull();
    // Two nulls are the same value; a null and anything else are not.
    if (an || bn)
        return an == bn;
    if (isNumeric(a.metaType()) && isNumeric(b.metaType()))
        return a.toDouble() == b.toDouble();
    // One date-time side is enough, so the text "2024-05-01" equals a QDateTime at midnight of
    // that day.
    if (isDateTimeType(a.metaType()) || isDateTimeType(b.metaType())) {
        QDateTime x, y;
        try {
            x = coerce(a, QMetaType(QMetaType::QDateTime), {}).toDateTime();
            y = coerce(b, QMetaType(QMetaType::QDateTime), {}).toDateTime();
        } catch (const DbError &) {
            // Text that is no date just means the values differ, so the error goes no further and
            // the field name can stay empty.
            return false;
        }
        return x == y;
    }
    // Lets the number 10 equal the text "10.0". When one side does not read as a number, the text
    // comparison below decides.
    if (isNumeric(a.metaType()) || isNumeric(b.metaType())) {
        bool okA = false, okB = false;
        const double x = a.toDouble(&okA), y = b.toDouble(&okB);
        if (okA && okB)
            return x == y;
    }
    return textOf(a) == textOf(b);
}

DbError statementError(const QSqlError &error, const QString &statement)
{
    QString text = error.databaseText().trimmed();
    // Falls back to the general error text when the database gave no message of its own.
    if (text.isEmpty())
        text = error.text().trimmed();
    return DbError(text, statement, text, error.nativeErrorCode());
}

} // namespace SqlValues
