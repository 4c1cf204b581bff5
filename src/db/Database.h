#pragma once

#include "DbError.h"
#include "Dialect.h"

#include <QObject>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>

class Query;
class QSqlError;

// A named connection ("Data_Base"), as the windows and workers know it. Either attached to a
// connection the host opened, or opened by itself from its parameter list.
//
// Qt SQL connections belong to the thread that made them: the thread that attached or opened
// the database uses that connection; any other thread that asks for connection() gets one of
// its own, opened on the same session parameters (after-connect step and session statements
// included). When a QThread finishes, its connection waits in a small pool for the next
// worker thread instead of closing, so short jobs (labels) do not open a server connection
// each. Every member may be called from any thread; each thread only ever touches its own
// connection and its own datasets.
//
// A PostgreSQL connection that is lost (server restart, backend ended) is noticed when a
// statement fails: outside a transaction the statement's error says so and the next statement
// opens the connection again (after-connect step and session statements included); inside a
// transaction the error says the transaction was rolled back, and the transaction is over.
class Database : public QObject
{
    Q_OBJECT
public:
    explicit Database(const QString &databaseName, QObject *parent = nullptr);
    ~Database() override;

    // Registry of live databases, by name without regard to case.
    static Database *find(const QString &databaseName);

    QString databaseName() const { return m_databaseName; }

    // Parameter list, one "NAME=value" line each. Look-ups by name are case-insensitive and
    // find the first line.
    QStringList params() const;
    void setParams(const QStringList &lines);
    QString param(const QString &name, const QString &fallback = {}) const;

    // Connection parameters this layer reads itself when it opens a connection:
    //   "BACKEND"     sqlite | postgres (default sqlite)
    //   "DATABASE"    SQLite file path, or PostgreSQL database name
    //   "SERVER NAME" PostgreSQL host; "PORT"; "USER NAME"; "PASSWORD"
    //   "CONNECT TIMEOUT" seconds to wait for a PostgreSQL server to answer (default 10)

    // Attach to an open connection of the host (the same thread must use it). Attaching does
    // not run the after-connect step.
    void attach(const QSqlDatabase &hostConnection);
    void detach();

    // Open a connection of its own from the parameter list; runs the after-connect step.
    void open();
    void close();
    bool isOpen() const;
    bool isAttached() const;

    // Runs after this layer opens a connection itself (not on attach), with that connection
    // current for the calling thread; an exception leaves the connection closed.
    std::function<void(Database &)> afterConnect;

    // Transactions on the calling thread's connection. Starting one while one is active and
    // committing without one are errors; rolling back without one does nothing (error paths
    // roll back "just in case"). Cached updates applied inside a transaction become final
    // when it commits and pending again when it rolls back.
    void startTransaction();
    void commit();
    void rollback();
    bool inTransaction() const;

    // The calling thread's connection (see class comment). Throws DbError when closed.
    QSqlDatabase connection() const;
    // Qt connection name of the calling thread's connection (opened on first use).
    QString connectionName() const;

    const Dialect &dialect() const;
    Dialect::Kind backend() const { return dialect().kind(); }

    // Session state every connection of this database carries (current company, screen,
    // package variables that must follow the session): a statement run now on the calling
    // thread's connection when it is open, run again on every connection this layer opens
    // later (after the after-connect step), and on each other live connection before its
    // thread's next statement outside a transaction (and after a rollback, which may have
    // taken it back). Statements run in the order their keys were first set; setting a key
    // again replaces its statement and values. A host connection attached keeps the host's
    // session.
    void setSessionStatement(const QString &key, const QString &sql,
                             const QVariantMap &params = {});
    void removeSessionStatement(const QString &key);

    // Datasets attached to this database (created with it, not yet destroyed).
    QList<Query *> datasets() const;
    // Closes the calling thread's datasets.
    void closeDatasets();

    // Opens a plain Qt connection from a parameter list (the keys above), running the
    // connection set-ups. Used by hosts for their own connection and by this class.
    static QSqlDatabase openQtConnection(const QStringList &params, const QString &connectionName);

    // Code that must run on every new Qt connection of any Database, attached or opened, on
    // every thread: SQLite schema attachment, registered server functions. Each set-up must be
    // idempotent: an attached host connection may already have had it.
    using ConnectionSetup = std::function<void(QSqlDatabase &)>;
    static void addConnectionSetup(const ConnectionSetup &setup);

    // Internal: dataset registration.
    void registerDataset(Query *q);
    void unregisterDataset(Query *q);
    // Internal: a dataset wrote rows in the calling thread's open transaction and must hear
    // when it ends.
    void noteTransactionWrite(Query *q);
    // Internal: a dataset keeps a prepared statement on the calling thread's connection.
    void noteRunner(Query *q, const QString &connectionName);
    // Internal: drops the connection the calling thread had opened (called as it ends).
    void releaseThreadConnection(QThread *thread);
    // Internal: the calling thread's connection name and how many times it was (re)opened, so
    // statements prepared on an earlier opening are not reused.
    QString connectionName(quint64 *opening) const;
    // Internal: the error to raise for a statement the calling thread's connection refused;
    // notices a lost connection (see class comment).
    DbError statementError(const QSqlError &error, const QString &statement) const;

signals:
    void connectedChanged(bool connected);

private:
    struct Private;
    std::unique_ptr<Private> d;
    const QString m_databaseName;
};
