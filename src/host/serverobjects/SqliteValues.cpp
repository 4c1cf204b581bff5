/*
 * Carries values between SQLite and QVariant in both directions and runs the nested SQL of the
 * registered functions. The same type mapping serves statement columns, function arguments, binds
 * and results: integers, doubles, text and blobs keep their kind, and NULL becomes an invalid
 * QVariant. scalar and exec share one path of preparing, binding and stepping, and report failures
 * by throwing Error with the handle's message.
 */
#include "SqliteValues.h"

#include <sqlite3.h>

namespace {

// Finalizes the statement whatever way the caller leaves.
struct Statement
{
    sqlite3_stmt *stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

// SQLite numbers parameters from 1, hence i + 1. Surplus values fail with a range error, while
// parameters without a value stay NULL.
void bindAll(sqlite3 *handle, sqlite3_stmt *stmt, const QVariantList &binds)
{
    for (int i = 0; i < binds.size(); ++i) {
        const QVariant &v = binds.at(i);
        int rc = SQLITE_OK;
        if (v.isNull()) {
            rc = sqlite3_bind_null(stmt, i + 1);
        } else {
            switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::UInt:
            case QMetaType::Bool:
                rc = sqlite3_bind_int64(stmt, i + 1, v.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(stmt, i + 1, v.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray bytes = v.toByteArray();
                // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because the local
                // buffer is gone before the statement is stepped.
                rc = sqlite3_bind_blob(stmt, i + 1, bytes.constData(), int(bytes.size()),
                                       SQLITE_TRANSIENT);
                break;
            }
            // Strings and the types not named above, such as dates, are bound as their text.
            default: {
                const QByteArray text = v.toString().toUtf8();
                rc = sqlite3_bind_text(stmt, i + 1, text.constData(), int(text.size()),
                                       SQLITE_TRANSIENT);
            }
            }
        }
        if (rc != SQLITE_OK)
            throw SqliteValues::Error(QString::fromUtf8(sqlite3_errmsg(handle)));
    }
}

// The caller owns the Statement, so it is finalized even when binding throws. Only the first
// statement in the text is compiled; anything after it is ignored.
void prepare(sqlite3 *handle, const QString &sql, const QVariantList &binds, Statement &s)
{
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(handle, utf8.constData(), int(utf8.size()), &s.stmt, nullptr)
        != SQLITE_OK)
        throw SqliteValues::Error(QString::fromUtf8(sqlite3_errmsg(handle)));
    bindAll(handle, s.stmt, binds);
}

// Copies text and blobs, because SQLite's buffers end with the statement. Passing the byte count
// keeps embedded zero bytes.
QVariant columnValue(sqlite3_stmt *stmt, int column)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        return qint64(sqlite3_column_int64(stmt, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt, column);
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, column)),
                                 sqlite3_column_bytes(stmt, column));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, column)),
                          sqlite3_column_bytes(stmt, column));
    default:
        return {};
    }
}

} // namespace

// Follows the value's own storage type without converting: the text '5' stays a string, and
// callers that need a number convert it themselves.
QVariant SqliteValues::toVariant(sqlite3_value *value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return qint64(sqlite3_value_int64(value));
    case SQLITE_FLOAT:
        return sqlite3_value_double(value);
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(value)),
                                 sqlite3_value_bytes(value));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_value_blob(value)),
                          sqlite3_value_bytes(value));
    default:
        return {};
    }
}

// Numbers are converted to text by SQLite, so the integer 5 gives "5"; NULL gives a null QString.
QString SqliteValues::toText(sqlite3_value *value)
{
    if (sqlite3_value_type(value) == SQLITE_NULL)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(value)),
                             sqlite3_value_bytes(value));
}

bool SqliteValues::isNull(sqlite3_value *value)
{
    return sqlite3_value_type(value) == SQLITE_NULL;
}

// Picks the SQLite type from the variant's type, with text for whatever is not listed. SQLite
// copies the buffers, which are local here.
void SqliteValues::setResult(sqlite3_context *context, const QVariant &value)
{
    if (value.isNull()) {
        sqlite3_result_null(context);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Bool:
        sqlite3_result_int64(context, value.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_result_double(context, value.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        sqlite3_result_blob(context, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QByteArray text = value.toString().toUtf8();
        sqlite3_result_text(context, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    }
}

void SqliteValues::setError(sqlite3_context *context, const QString &message)
{
    const QByteArray text = message.toUtf8();
    sqlite3_result_error(context, text.constData(), int(text.size()));
}

// Returns the first column of the first row. No row and a NULL in that column both give a null
// QVariant, so callers cannot tell them apart.
QVariant SqliteValues::scalar(sqlite3 *handle, const QString &sql, const QVariantList &binds)
{
    Statement s;
    prepare(handle, sql, binds, s);
    // One step is enough even for UPDATE with RETURNING, since SQLite makes all the changes before
    // it returns the first row.
    const int rc = sqlite3_step(s.stmt);
    if (rc == SQLITE_ROW)
        return columnValue(s.stmt, 0);
    if (rc != SQLITE_DONE)
        throw Error(QString::fromUtf8(sqlite3_errmsg(handle)));
    return {};
}

int SqliteValues::exec(sqlite3 *handle, const QString &sql, const QVariantList &binds)
{
    Statement s;
    prepare(handle, sql, binds, s);
    int rc = SQLITE_ROW;
    // Rows are stepped over and dropped until the statement is done.
    while (rc == SQLITE_ROW)
        rc = sqlite3_step(s.stmt);
    if (rc != SQLITE_DONE)
        throw Error(QString::fromUtf8(sqlite3_errmsg(handle)));
    // Counts the rows of the latest INSERT, UPDATE or DELETE on the connection; other statements
    // leave the count as it was.
    return sqlite3_changes(handle);
}
