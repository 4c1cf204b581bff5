#pragma once

#include "ParamParser.h"

#include <QString>
#include <QVariant>

// Parameter values written into PostgreSQL statement text.
//
// Why literals and not a server-side prepare: a prepared statement must know each
// parameter's type up front and fails on ":p IS NULL" (and inside a transaction would abort
// it). Literals let the server type most values from where they stand, as Oracle converts
// bind values implicitly:
//  - date-times (and dates) are typed timestamps, so to_char(:d, 'DD/MM/YYYY') and "SELECT :d"
//    behave as on SQLite;
//  - numbers are plain numeric constants (int, bigint or numeric by their look);
//  - text and null stay untyped, so they compare with and are stored in columns of any type.
//    Only in Oracle-style polymorphic calls (nvl, nvl2, decode) where no other argument gives
//    the server a type, text is typed text and null takes a number constant's type, its
//    variant's type, or text.
// Text is always written as an escape string (E'...') with quotes and backslashes escaped,
// which reads the same whatever standard_conforming_strings says. Text holding a NUL
// character and non-finite numbers are refused.
namespace PostgresLiterals {

// The statement with every "?" of the parsed text replaced by the literal of its value.
// Throws DbError for values that cannot be written.
QString inlined(const ParsedSql &parsed, const QVariantList &values);

// The literal of a value outside any polymorphic call.
QString literal(const QVariant &value);

// An escape-string literal of the text: E'...'.
QString text(const QString &value);

} // namespace PostgresLiterals
