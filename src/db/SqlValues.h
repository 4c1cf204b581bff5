#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QSqlError>
#include <QVariant>

class DbError;

// Conversions between the values datasets hold and what the drivers take and give.
//
// Date-times are stored by SQLite as text "yyyy-MM-dd HH:mm:ss.zzz" (local time, no zone).
// Reading, such text becomes a QDateTime when the column is declared with DATE or TIME in its
// type, or when the column has no declared type (an expression) and the text has exactly
// that shape ("yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss" or with ".zzz"; "T" also accepted between
// date and time). Text of columns declared as text stays text whatever it looks like.
namespace SqlValues {

// A value ready to bind: date-times as the text above (PostgreSQL takes it for timestamp
// parameters too, with no zone shift), booleans as 1/0, empty text as empty (not null).
// Throws DbError for a number that is not finite (NaN, infinities).
QVariant toBindable(const QVariant &value);

// Parses the SQLite text shape above; false when the text has another shape.
bool parseIsoDateTime(QStringView text, QDateTime &out);
// The same, giving the date and the time of day (midnight for a date alone).
bool parseIsoDateTime(QStringView text, QDate &date, QTime &time);

// Column type of a SQLite declared type ("NUMBER(10)", "VARCHAR2(40)", "TIMESTAMP"...).
// Invalid for an empty declared type.
QMetaType sqliteDeclaredType(const QByteArray &declared);

bool isNumeric(QMetaType type);
bool isDateTimeType(QMetaType type);

// The value converted to a field's type for storing in a row; null stays null, empty text
// becomes null for numbers and dates. Throws DbError naming the field when it cannot convert.
QVariant coerce(const QVariant &value, QMetaType type, const QString &fieldName);

// Text form used to compare values (null gives "").
QString textOf(const QVariant &value);

// Same value for locate(): numbers by value, date-times by instant, others by text.
bool sameValue(const QVariant &a, const QVariant &b);

// The error of a refused statement: the database's message, the statement, the code.
DbError statementError(const QSqlError &error, const QString &statement);

} // namespace SqlValues
