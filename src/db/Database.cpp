#include "Database.h"

#include "ConnectionSetup.h"
#include "DbError.h"
#include "PostgresDialect.h"
#include "Query.h"
#include "SqliteDialect.h"
#include "SystemZone.h"

#include <QAtomicInteger>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QSqlError>
#include <QThread>

namespace {

// Guards the registry of live databases and the connection set-ups.
QMutex &registryMutex()
{
    static QMutex m;
    return m;
}

QList<Database *> &registry()
{
    static QList<Database *> list;
    return list;
}

QList<Database::ConnectionSetup> &setups()
{
    static QList<Database::ConnectionSetup> list;
    return list;
}

QAtomicInteger<quint64> connectionCounter{0};

QString newConnectionName(const QString &databaseName)
{
    return QStringLiteral("torva_%1_%2").arg(databaseName.toLower()).arg(++connectionCounter);
}

QString paramValue(const QStringList &params, const QString &name, const QString &fallback)
{
    for (const QString &line : params) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        if (line.left(eq).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return fallback;
}

Dialect::Kind kindOfBackend(const QString &backend)
{
    const QString b = backend.trimmed().toLower();
    if (b == QLatin1String("postgres") || b == QLatin1String("postgresql")
        || b == QLatin1String("qpsql"))
        return Dialect::Kind::PostgreSQL;
    return Dialect::Kind::SQLite;
}

const Dialect &dialectOf(Dialect::Kind kind)
{
    static const SqliteDialect sqlite;
    static const PostgresDialect postgres;
    if (kind == Dialect::Kind::PostgreSQL)
        return postgres;
    return sqlite;
}

void runSetups(QSqlDatabase &db)
{
    if (db.driverName() == QLatin1String("QSQLITE"))
        SqliteConnectionSetup::apply(db);
    QList<Database::ConnectionSetup> list;
    {
        QMutexLocker lock(&registryMutex());
        list = setups();
    }
    for (const auto &setup : list)
        setup(db);
}

void dropConnection(const QString &name)
{
    // Removing closes the driver; asking for the handle first would be refused on a thread
    // that does not own it.
    if (name.isEmpty() || !QSqlDatabase::contains(name))
        return;
    QSqlDatabase::removeDatabase(name);
}

// Connections a thread opened for databases it does not own; dropped when the thread ends.
struct ThreadConnections
{
    // Taken while the thread runs: at thread exit Qt may already have forgotten it.
    QThread *thread = nullptr;
    QList<QPointer<Database>> databases;
    ~ThreadConnections();
};

thread_local ThreadConnections threadConnections;

} // namespace

struct Database::Private
{
    Dialect::Kind kind = Dialect::Kind::SQLite;
    QThread *ownerThread = nullptr;
    QString ownerConnection;     // attached or opened on the owner thread
    bool ownsConnection = false; // opened by us: removed on close

    // Guards workers, transactions and datasets: other threads reach them.
    mutable QMutex mutex;
    struct Worker
    {
        QString connectionName;
        int generation = 0;
    };
    QHash<QThread *, Worker> workers;
    QHash<QString, bool> inTransaction; // by connection name
    QList<Query *> datasets;
    int generation = 0; // bumped on close/detach: worker connections of before are stale

    void releaseWorker(QThread *thread)
    {
        QString name;
        {
            QMutexLocker lock(&mutex);
            const auto it = workers.find(thread);
            if (it == workers.end())
                return;
            name = it->connectionName;
            inTransaction.remove(name);
            workers.erase(it);
        }
        dropConnection(name);
    }
};

namespace {

ThreadConnections::~ThreadConnections()
{
    QMutexLocker lock(&registryMutex());
    for (const QPointer<Database> &db : std::as_const(databases)) {
        if (db && registry().contains(db.data()))
            db->releaseThreadConnection(thread);
    }
}

} // namespace

Database::Database(const QString &databaseName, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>())
    , m_databaseName(databaseName)
{
    SystemZone::readOnce(); // date-times are read by the thousand: zone file read once
    QMutexLocker lock(&registryMutex());
    registry().append(this);
}

Database::~Database()
{
    {
        QMutexLocker lock(&registryMutex());
        registry().removeAll(this);
    }
    QList<Query *> sets;
    {
        QMutexLocker lock(&d->mutex);
        sets = d->datasets;
        d->datasets.clear();
    }
    for (Query *q : sets)
        q->databaseDestroyed();
    QStringList names;
    {
        QMutexLocker lock(&d->mutex);
        for (const auto &w : std::as_const(d->workers))
            names << w.connectionName;
        d->workers.clear();
    }
    for (const QString &n : names)
        dropConnection(n);
    if (d->ownsConnection)
        dropConnection(d->ownerConnection);
}

Database *Database::find(const QString &databaseName)
{
    QMutexLocker lock(&registryMutex());
    const QList<Database *> &list = registry();
    for (auto it = list.crbegin(); it != list.crend(); ++it) {
        if ((*it)->m_databaseName.compare(databaseName, Qt::CaseInsensitive) == 0)
            return *it;
    }
    return nullptr;
}

void Database::setParams(const QStringList &lines)
{
    m_params = lines;
    if (!isOpen())
        d->kind = kindOfBackend(paramValue(lines, QStringLiteral("BACKEND"), {}));
}

QString Database::param(const QString &name, const QString &fallback) const
{
    return paramValue(m_params, name, fallback);
}

void Database::attach(const QSqlDatabase &hostConnection)
{
    if (!hostConnection.isValid() || !hostConnection.isOpen())
        throw DbError(QStringLiteral("Cannot attach database '%1': the host connection is not "
                                     "open")
                          .arg(m_databaseName));
    if (isOpen())
        close();
    QSqlDatabase db = hostConnection;
    runSetups(db);
    d->kind = db.driverName() == QLatin1String("QPSQL") ? Dialect::Kind::PostgreSQL
                                                          : Dialect::Kind::SQLite;
    d->ownerThread = QThread::currentThread();
    d->ownerConnection = db.connectionName();
    d->ownsConnection = false;
    m_attached = true;
    emit connectedChanged(true);
}

void Database::releaseStatements(const QString &connectionName)
{
    QThread *self = QThread::currentThread();
    for (Query *q : datasets()) {
        if (q->thread() == self)
            q->connectionClosing(connectionName);
    }
}

void Database::detach()
{
    if (!m_attached)
        return;
    releaseStatements(d->ownerConnection);
    {
        QMutexLocker lock(&d->mutex);
        d->inTransaction.remove(d->ownerConnection);
        ++d->generation;
    }
    d->ownerConnection.clear();
    d->ownerThread = nullptr;
    m_attached = false;
    emit connectedChanged(false);
}

void Database::open()
{
    if (isOpen())
        return;
    d->kind = kindOfBackend(param(QStringLiteral("BACKEND")));
    const QString name = newConnectionName(m_databaseName);
    openQtConnection(m_params, name);
    d->ownerThread = QThread::currentThread();
    d->ownerConnection = name;
    d->ownsConnection = true;
    if (afterConnect) {
        const auto undo = [&] {
            dropConnection(name);
            d->ownerConnection.clear();
            d->ownsConnection = false;
            d->ownerThread = nullptr;
        };
        try {
            afterConnect(*this);
        } catch (const DbError &) {
            undo();
            throw;
        } catch (const std::exception &e) {
            undo();
            throw DbError(QStringLiteral("After-connect step failed: %1")
                              .arg(QString::fromLocal8Bit(e.what())));
        } catch (...) {
            undo();
            throw;
        }
    }
    emit connectedChanged(true);
}

void Database::close()
{
    if (m_attached) {
        detach();
        return;
    }
    if (d->ownerConnection.isEmpty())
        return;
    releaseStatements(d->ownerConnection);
    {
        QMutexLocker lock(&d->mutex);
        d->inTransaction.remove(d->ownerConnection);
        ++d->generation;
    }
    dropConnection(d->ownerConnection);
    d->ownerConnection.clear();
    d->ownsConnection = false;
    d->ownerThread = nullptr;
    emit connectedChanged(false);
}

bool Database::isOpen() const
{
    if (d->ownerConnection.isEmpty() || !QSqlDatabase::contains(d->ownerConnection))
        return false;
    // Only the owner thread may touch the handle; others trust the bookkeeping.
    if (QThread::currentThread() != d->ownerThread)
        return true;
    return QSqlDatabase::database(d->ownerConnection, false).isOpen();
}

QString Database::connectionName() const
{
    QThread *self = QThread::currentThread();
    if (d->ownerConnection.isEmpty())
        throw DbError(QStringLiteral("Database '%1' is not open").arg(m_databaseName));
    if (self == d->ownerThread)
        return d->ownerConnection;

    QString stale;
    {
        QMutexLocker lock(&d->mutex);
        const auto it = d->workers.constFind(self);
        if (it != d->workers.constEnd()) {
            if (it->generation == d->generation)
                return it->connectionName;
            stale = it->connectionName;
            d->inTransaction.remove(stale);
            d->workers.remove(self);
        }
    }
    dropConnection(stale);

    // A connection of this thread's own, on the same session.
    const QString name = newConnectionName(m_databaseName);
    if (m_attached) {
        QSqlDatabase db = QSqlDatabase::cloneDatabase(d->ownerConnection, name);
        if (db.driverName() == QLatin1String("QSQLITE"))
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1")
                                     .arg(SqliteConnectionSetup::BusyTimeoutMs));
        if (!db.open()) {
            const QString why = db.lastError().text();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            throw DbError(QStringLiteral("Cannot open a connection for this thread: %1").arg(why),
                          {}, why);
        }
        try {
            runSetups(db);
        } catch (...) {
            db = QSqlDatabase();
            dropConnection(name);
            throw;
        }
    } else {
        openQtConnection(m_params, name);
    }
    {
        QMutexLocker lock(&d->mutex);
        d->workers.insert(self, Private::Worker{name, d->generation});
    }
    // A QThread tells when it finishes, before anyone waiting on it wakes up; threads Qt only
    // adopted do not, so a thread-local guard drops their connections at thread exit.
    {
        Private *p = d.get();
        connect(self, &QThread::finished, const_cast<Database *>(this),
                [p, self] { p->releaseWorker(self); },
                Qt::ConnectionType(Qt::DirectConnection | Qt::SingleShotConnection));
    }
    threadConnections.thread = self;
    threadConnections.databases.append(const_cast<Database *>(this));
    if (afterConnect) {
        try {
            afterConnect(*const_cast<Database *>(this));
        } catch (...) {
            d->releaseWorker(self);
            throw;
        }
    }
    return name;
}

QSqlDatabase Database::connection() const
{
    return QSqlDatabase::database(connectionName(), false);
}

void Database::releaseThreadConnection(QThread *thread)
{
    d->releaseWorker(thread);
}

void Database::startTransaction()
{
    const QString name = connectionName();
    {
        QMutexLocker lock(&d->mutex);
        if (d->inTransaction.value(name))
            throw DbError(QStringLiteral("A transaction is already active on database '%1'")
                              .arg(m_databaseName));
    }
    QSqlDatabase db = QSqlDatabase::database(name, false);
    if (!db.transaction())
        throw DbError(QStringLiteral("Cannot start a transaction: %1")
                          .arg(db.lastError().text()),
                      QStringLiteral("BEGIN"), db.lastError().text());
    QMutexLocker lock(&d->mutex);
    d->inTransaction.insert(name, true);
}

void Database::commit()
{
    const QString name = connectionName();
    {
        QMutexLocker lock(&d->mutex);
        if (!d->inTransaction.value(name))
            throw DbError(QStringLiteral("No transaction is active on database '%1'")
                              .arg(m_databaseName));
    }
    QSqlDatabase db = QSqlDatabase::database(name, false);
    if (!db.commit()) {
        const QString why = db.lastError().text();
        // PostgreSQL ends the transaction even when the commit fails.
        if (d->kind == Dialect::Kind::PostgreSQL)
            finishTransaction(name, false);
        throw DbError(QStringLiteral("Commit failed: %1").arg(why), QStringLiteral("COMMIT"),
                      why);
    }
    finishTransaction(name, true);
}

void Database::rollback()
{
    const QString name = connectionName();
    {
        QMutexLocker lock(&d->mutex);
        if (!d->inTransaction.value(name))
            return; // error paths roll back "just in case"
    }
    QSqlDatabase db = QSqlDatabase::database(name, false);
    const bool ok = db.rollback();
    finishTransaction(name, false);
    if (!ok)
        throw DbError(QStringLiteral("Rollback failed: %1").arg(db.lastError().text()),
                      QStringLiteral("ROLLBACK"), db.lastError().text());
}

void Database::finishTransaction(const QString &connectionName, bool committed)
{
    QList<Query *> sets;
    {
        QMutexLocker lock(&d->mutex);
        d->inTransaction.remove(connectionName);
        sets = d->datasets;
    }
    for (Query *q : sets)
        q->transactionFinished(QThread::currentThread(), committed);
}

bool Database::inTransaction() const
{
    QString name;
    try {
        name = connectionName();
    } catch (const DbError &) {
        return false;
    }
    QMutexLocker lock(&d->mutex);
    return d->inTransaction.value(name);
}

const Dialect &Database::dialect() const
{
    return dialectOf(d->kind);
}

QList<Query *> Database::datasets() const
{
    QMutexLocker lock(&d->mutex);
    return d->datasets;
}

void Database::closeDatasets()
{
    for (Query *q : datasets())
        q->close();
}

QSqlDatabase Database::openQtConnection(const QStringList &params, const QString &connectionName)
{
    const Dialect::Kind kind = kindOfBackend(paramValue(params, QStringLiteral("BACKEND"), {}));
    QSqlDatabase db;
    if (kind == Dialect::Kind::PostgreSQL) {
        db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
        db.setHostName(paramValue(params, QStringLiteral("SERVER NAME"), {}));
        const QString port = paramValue(params, QStringLiteral("PORT"), {});
        if (!port.trimmed().isEmpty())
            db.setPort(port.trimmed().toInt());
        db.setUserName(paramValue(params, QStringLiteral("USER NAME"), {}));
        db.setPassword(paramValue(params, QStringLiteral("PASSWORD"), {}));
    } else {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1")
                                 .arg(SqliteConnectionSetup::BusyTimeoutMs));
    }
    db.setDatabaseName(paramValue(params, QStringLiteral("DATABASE"), {}));
    if (!db.open()) {
        const QString why = db.lastError().text();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        throw DbError(QStringLiteral("Cannot open database: %1").arg(why), {}, why);
    }
    try {
        runSetups(db);
    } catch (...) {
        db = QSqlDatabase();
        dropConnection(connectionName);
        throw;
    }
    return db;
}

void Database::addConnectionSetup(const ConnectionSetup &setup)
{
    QMutexLocker lock(&registryMutex());
    setups().append(setup);
}

void Database::registerDataset(Query *q)
{
    QMutexLocker lock(&d->mutex);
    if (!d->datasets.contains(q))
        d->datasets.append(q);
}

void Database::unregisterDataset(Query *q)
{
    QMutexLocker lock(&d->mutex);
    d->datasets.removeAll(q);
}
