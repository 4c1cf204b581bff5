#pragma once

#include "UpdateSql.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class Database;
class Query;
class QSqlQuery;
class QThread;
class StatementRunner;
struct ParsedSql;

// One column of a dataset's current row. Null (no value) differs from empty text.
class Field
{
public:
    QString name() const { return m_name; }
    QMetaType type() const { return m_type; }
    int index() const { return m_index; }

    QVariant value() const;
    QVariant oldValue() const; // the value the row was read (or last applied) with
    void setValue(const QVariant &v);
    void clear() { setValue(QVariant()); }
    bool isNull() const;

    QString asString() const;    // null gives ""
    double asFloat() const;      // null or not a number gives 0
    int asInteger() const;
    qlonglong asLargeInt() const;
    QDateTime asDateTime() const;

private:
    friend class Query;
    Query *m_query = nullptr;
    QString m_name;
    QMetaType m_type;
    int m_index = -1;
};

// A named statement parameter (":name"), matched without regard to case.
class Param
{
public:
    QString name() const { return m_name; }
    QVariant value() const { return m_value; }
    void setValue(const QVariant &v) { m_value = v; m_bound = true; }
    void clear() { m_value = QVariant(); m_bound = true; }
    bool isBound() const { return m_bound; }
    bool isNull() const { return !m_value.isValid() || m_value.isNull(); }

private:
    friend class Query;
    QString m_name;
    QVariant m_value;
    bool m_bound = false;
};

// A dataset: SQL text as lines, named parameters, rows fetched into memory on open, a current
// row with edit states, optional cached updates written back through UpdateSql statements,
// and events. The one place windows and workers read and write rows through.
//
// Values: null is an invalid QVariant and differs from empty text. Date-times are local
// QDateTimes with their time of day on both backends (SQLite's stored text is converted by
// the rule in SqlValues.h). Numbers of PostgreSQL's numeric come as double.
// Cached updates applied inside a transaction become final when it commits; when it rolls
// back they are pending again, so saving can simply be retried.
class Query : public QObject
{
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    enum class UpdateKind { Unmodified, Modified, Inserted, Deleted };
    using Handler = std::function<void(Query &)>;

    // On the database named databaseName (default "Data_Base"), found in the registry.
    explicit Query(const QString &databaseName = QStringLiteral("Data_Base"),
                   QObject *parent = nullptr);
    explicit Query(Database *database, QObject *parent = nullptr);
    ~Query() override;

    Database *database() const;

    // SQL text. Changing it closes the dataset and forgets the prepared parameters.
    QStringList sql() const { return m_sql; }
    void setSql(const QStringList &lines);
    void setSql(const QString &text);
    void addSql(const QString &line);
    void clearSql();
    QString sqlText() const; // lines joined by "\n"

    // Parameters: learnt from the text (":name"; not inside quotes, not "::"), case-insensitive.
    void prepare();
    QStringList paramNames();
    Param &param(const QString &name);  // throws DbError naming an unknown parameter
    bool hasParam(const QString &name);
    void setParam(const QString &name, const QVariant &value) { param(name).setValue(value); }

    // Open a SELECT (all rows fetched) / run a statement. A parameter without a value is an
    // error that names it; a statement the database refuses raises DbError with the driver's
    // message and the statement.
    void open();
    void close();
    bool isActive() const { return m_state != State::Inactive; }
    void execSQL();
    int rowsAffected() const { return m_rowsAffected; }

    // Fields of the current row. Repeated column names come back as NAME, NAME_1, NAME_2...
    int fieldCount() const;
    Field &field(int index);
    Field *findField(const QString &name);
    Field &fieldByName(const QString &name); // throws DbError naming an unknown field
    QVariant value(const QString &fieldName) { return fieldByName(fieldName).value(); }
    QStringList fieldNames() const;

    // Navigation over the rows in memory.
    void first();
    void next();
    void prior();
    void last();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool isEmpty() const { return recordCount() == 0; }
    int recordCount() const;
    int recNo() const { return m_current; } // 0-based; -1 when empty
    void moveTo(int row);
    // Moves to the first row whose fields equal the values (case-sensitive, exact).
    bool locate(const QStringList &fieldNames, const QVariantList &values);

    // Edit states.
    State state() const { return m_state; }
    void insert();  // new row before the current one
    void append();  // new row at the end
    void edit();
    void post();    // before-post may throw AbortSilently: the state and values stay
    void cancel();
    void deleteRecord();
    bool isModified() const; // the current row differs from its old values

    // Cached updates. Without them, post and delete write through the UpdateSql at once.
    void setCachedUpdates(bool on);
    bool cachedUpdates() const { return m_cachedUpdates; }
    void setUpdateSql(const UpdateSql &u) { m_updateSql = u; }
    const UpdateSql &updateSql() const { return m_updateSql; }
    // Runs the pending changes' statements (in the order they were made) on the database
    // connection, all or nothing (a savepoint inside the caller's transaction); on error
    // nothing is marked applied and DbError is raised. A modify or delete statement that
    // writes other than one row (another station changed or deleted it) is such an error:
    // "Falha na atualização...". The same holds for post and delete without cached updates.
    void applyUpdates();
    // Forgets applied changes: old values become the current ones.
    void commitUpdates();
    // Throws every pending change away: deleted rows come back, inserted ones go, values revert.
    void cancelUpdates();
    int pendingCount() const;
    bool updatesPending() const { return pendingCount() > 0; }
    UpdateKind updateStatus() const; // of the current row

    // Events, one handler each, run on the calling thread.
    Handler beforeOpen, afterOpen, afterClose, afterScroll;
    Handler beforeInsert, afterInsert, beforeEdit, afterEdit;
    Handler beforePost, afterPost, beforeCancel, afterCancel;
    Handler beforeDelete, afterDelete;

    // Value of a row (not only the current one) for item models; null when out of range.
    QVariant cell(int row, int column) const;

    // Internal, called by Database: the calling thread's transaction ended; the database
    // goes away.
    void transactionFinished(QThread *thread, bool committed);
    void connectionClosing(const QString &connectionName);
    void databaseDestroyed();

signals:
    // For item models over the dataset.
    void reset();                    // opened, closed, or all rows put back (cancelUpdates)
    void rowChanged(int row);        // values of one row changed
    void currentChanged(int row);
    // One row comes or goes (insert, append, delete, cancel of an insert). The first of each
    // pair is sent before the rows change, the second after.
    void rowAboutToBeInserted(int row);
    void rowInserted(int row);
    void rowAboutToBeRemoved(int row);
    void rowRemoved(int row);

private:
    struct RowEdits;
    struct Row;
    struct Private;
    friend class Field;

    Database &needDatabase() const;
    void sqlChanged();
    Param *findParam(const QString &name);
    StatementRunner &runner();
    QVariantList boundValues(const QStringList &occurrences);
    void readResult(QSqlQuery &q, int backendKind);
    void setFieldValue(int index, const QVariant &value);
    void checkActive() const;
    void checkBrowseMode();
    void scrolled();
    void insertRow(int at);
    void checkWriteStatement(const QString &sql, int kind) const;
    void checkOneRowWritten(QSqlQuery &done, const QString &statement) const;
    QVariantList updateValues(const ParsedSql &parsed, const Row &row, bool inserting);

    std::unique_ptr<Private> d;
    QStringList m_sql;
    UpdateSql m_updateSql;
    State m_state = State::Inactive;
    bool m_cachedUpdates = false;
    bool m_eof = true;
    bool m_bof = true;
    int m_current = -1;
    int m_rowsAffected = 0;
};
