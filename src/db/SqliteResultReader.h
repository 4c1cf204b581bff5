#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QSqlError>
#include <vector>

class ColumnStore;
class QSqlQuery;

// The SQLite backend's way of reading a result, behind the driver: the declared types of the
// columns, and the rows read straight from the statement into the columns (the same values
// the driver would give: integers as 64-bit, reals as double, texts as UTF-16, blobs as
// bytes) without a QVariant per cell. Lists open many thousand rows; this is their speed.
namespace SqliteResultReader {

// Whether the query runs on a SQLite statement.
bool isSqlite(const QSqlQuery &q);

// Declared type of a result column ("NUMBER(10)", "TIMESTAMP"...); empty for expressions.
QByteArray declaredType(const QSqlQuery &q, int column);

// Reads every row when the driver's statement sits on its first row; false when it cannot
// (the caller then reads through the driver). Date text in date columns (dateColumn) and in
// untyped ones (untypedColumn) becomes a date-time; untyped columns get the type of their
// first value in "learnt". A failing step leaves its error in "error".
bool read(QSqlQuery &q, ColumnStore &store, const std::vector<char> &dateColumn,
          const std::vector<char> &untypedColumn, std::vector<QMetaType> &learnt,
          QSqlError &error);

} // namespace SqliteResultReader
