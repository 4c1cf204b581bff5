#pragma once

#include "Dialect.h"

#include <QObject>
#include <QSqlDatabase>
#include <QStringList>
#include <functional>
#include <memory>

class Query;

// A named connection ("Data_Base"), as the windows and workers know it. Either attached to a
// connection the host opened, or opened by itself from its parameter list.
//
// Qt SQL connections belong to the thread that made them: the thread that attached or opened
// the database uses that connection; any other thread that asks for connection() gets one of
// its own, opened on the same session parameters (after-connect step included) and closed
// when that thread finishes.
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
    QStringList params() const { return m_params; }
    void setParams(const QStringList &lines);
    QString param(const QString &name, const QString &fallback = {}) const;

    // Connection parameters this layer reads itself when it opens a connection:
    //   "BACKEND"     sqlite | postgres (default sqlite)
    //   "DATABASE"    SQLite file path, or PostgreSQL database name
    //   "SERVER NAME" PostgreSQL host; "PORT"; "USER NAME"; "PASSWORD"

    // Attach to an open connection of the host (the same thread must use it). Attaching does
    // not run the after-connect step.
    void attach(const QSqlDatabase &hostConnection);
    void detach();

    // Open a connection of its own from the parameter list; runs the after-connect step.
    void open();
    void close();
    bool isOpen() const;
    bool isAttached() const { return m_attached; }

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

    // Datasets attached to this database (created with it, not yet destroyed).
    QList<Query *> datasets() const;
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
    // Internal: drops the connection a finished thread had opened.
    void releaseThreadConnection(QThread *thread);

signals:
    void connectedChanged(bool connected);

private:
    void finishTransaction(const QString &connectionName, bool committed);
    void releaseStatements(const QString &connectionName);

    struct Private;
    std::unique_ptr<Private> d;
    QString m_databaseName;
    QStringList m_params;
    bool m_attached = false;
};
