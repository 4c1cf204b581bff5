#include "SqliteResultReader.h"

#include "ColumnStore.h"
#include "LocalDateTimeMaker.h"
#include "SqlValues.h"

#include <QSqlQuery>
#include <QSqlResult>
#include <sqlite3.h>

namespace {

sqlite3_stmt *statementOf(const QSqlQuery &q)
{
    const QVariant h = q.result() ? q.result()->handle() : QVariant();
    if (h.isValid() && qstrcmp(h.typeName(), "sqlite3_stmt*") == 0)
        return *static_cast<sqlite3_stmt *const *>(h.constData());
    return nullptr;
}

// Reads the rows of a SQLite statement that the driver has stepped onto its first row,
// straight into the columns: the same values the driver would give (integers as 64-bit,
// reals as double, texts as UTF-16, blobs as bytes), without a QVariant per cell. Date text
// in date or untyped columns becomes a date-time as on the driver's path. Returns the
// statement's last step code. Untyped columns get the type of their first value in "learnt".
int readRows(sqlite3_stmt *stmt, ColumnStore &store, const std::vector<char> &dateColumn,
                   const std::vector<char> &untypedColumn, std::vector<QMetaType> &learnt)
{
    const int n = store.columnCount();
    std::vector<LocalDateTimeMaker> dateMakers(static_cast<size_t>(n));
    const auto learn = [&](int i, QMetaType type) {
        if (untypedColumn[size_t(i)] && !learnt[size_t(i)].isValid())
            learnt[size_t(i)] = type;
    };
    int rc = SQLITE_ROW;
    while (rc == SQLITE_ROW) {
        for (int i = 0; i < n; ++i) {
            switch (sqlite3_column_type(stmt, i)) {
            case SQLITE_NULL:
                store.addNull(i);
                break;
            case SQLITE_INTEGER:
                store.addInt64(i, sqlite3_column_int64(stmt, i));
                learn(i, QMetaType(QMetaType::LongLong));
                break;
            case SQLITE_FLOAT:
                store.addDouble(i, sqlite3_column_double(stmt, i));
                learn(i, QMetaType(QMetaType::Double));
                break;
            case SQLITE_BLOB: {
                const auto *blob = static_cast<const char *>(sqlite3_column_blob(stmt, i));
                const QVariant v(QByteArray(blob, sqlite3_column_bytes(stmt, i)));
                store.add(i, v);
                learn(i, v.metaType());
                break;
            }
            default: {
                const auto *text = static_cast<const QChar *>(sqlite3_column_text16(stmt, i));
                const qsizetype size = sqlite3_column_bytes16(stmt, i) / qsizetype(sizeof(QChar));
                if (!text) { // out of memory: the driver's null string
                    store.add(i, QVariant(QString()));
                    learn(i, QMetaType(QMetaType::QString));
                    break;
                }
                const QStringView view(text, size);
                QDate date;
                QTime time;
                if ((dateColumn[size_t(i)] || untypedColumn[size_t(i)])
                    && SqlValues::parseIsoDateTime(view, date, time)) {
                    store.addDateTime(i, dateMakers[size_t(i)].make(date, time));
                    learn(i, QMetaType(QMetaType::QDateTime));
                } else {
                    store.addText(i, view);
                    learn(i, QMetaType(QMetaType::QString));
                }
                break;
            }
            }
        }
        store.endRow();
        rc = sqlite3_step(stmt);
    }
    return rc;
}


} // namespace

namespace SqliteResultReader {

bool isSqlite(const QSqlQuery &q)
{
    return statementOf(q) != nullptr;
}

QByteArray declaredType(const QSqlQuery &q, int column)
{
    sqlite3_stmt *stmt = statementOf(q);
    return stmt ? QByteArray(sqlite3_column_decltype(stmt, column)) : QByteArray();
}

bool read(QSqlQuery &q, ColumnStore &store, const std::vector<char> &dateColumn,
          const std::vector<char> &untypedColumn, std::vector<QMetaType> &learnt,
          QSqlError &error)
{
    sqlite3_stmt *stmt = statementOf(q);
    // The driver steps onto the first row when it runs the statement: read from there on.
    if (!stmt || !sqlite3_stmt_busy(stmt) || sqlite3_data_count(stmt) != store.columnCount())
        return false;
    const int rc = readRows(stmt, store, dateColumn, untypedColumn, learnt);
    if (rc != SQLITE_DONE)
        error = QSqlError(QStringLiteral("Unable to fetch row"),
                          QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(stmt))),
                          QSqlError::StatementError, QString::number(rc));
    return true;
}

} // namespace SqliteResultReader
