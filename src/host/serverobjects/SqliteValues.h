#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <stdexcept>

struct sqlite3;
struct sqlite3_context;
struct sqlite3_value;

// Moving values between SQLite function calls and Qt, and running statements from inside a
// registered function on the connection that called it.
namespace SqliteValues {

QVariant toVariant(sqlite3_value *value);
QString toText(sqlite3_value *value); // null gives an empty text
bool isNull(sqlite3_value *value);
void setResult(sqlite3_context *context, const QVariant &value);
void setError(sqlite3_context *context, const QString &message);

// A statement that failed inside a registered function.
class Error : public std::runtime_error
{
public:
    explicit Error(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// First column of the first row, null when there is no row. Throws Error.
QVariant scalar(sqlite3 *handle, const QString &sql, const QVariantList &binds = {});
// Runs a statement to its end; returns the number of rows it changed. Throws Error.
int exec(sqlite3 *handle, const QString &sql, const QVariantList &binds = {});

} // namespace SqliteValues
