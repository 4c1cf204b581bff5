/*
 * Gives every thread that works with a Database its own Qt connection and keeps books on it: open
 * transaction, loss of the server, session statements already run. connectionName() is the central
 * path: it finds or opens the calling thread's connection, reopens it when lost and replays the
 * session when it is behind. The thread that opened or attached is the owner; other threads get
 * worker connections, which may return to a small pool when their QThread finishes. close() and
 * detach() raise a generation number that keeps earlier connections from being used again.
 */
#include "Database.h"

#include "PostgresConnectionSetup.h"
#include "SqliteConnectionSetup.h"
#include "DbError.h"
#include "Query.h"
#include "SqlValues.h"
#include "SqlitePlannerStatistics.h"
#include "StatementRunner.h"
#include "StatementTrace.h"

#include <QAtomicInteger>
#include <QElapsedTimer>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <atomic>

namespace {

// Guards the registry of live databases and the connection set-ups.
QMutex &registryMutex()
{
    // Function-local statics are built on first use, so a Database constructed during static
    // initialization still finds the mutex and the lists ready.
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

// Atomic because several threads open connections at once. Qt's connection names are process-wide,
// and adding a name already in use would replace the earlier connection.
QAtomicInteger<quint64> connectionCounter{0};

// Finished threads' connections kept for the next worker thread.
constexpr int PoolSize = 4;

QString lostText()
{
    return QStringLiteral("Conexão com o banco de dados perdida");
}

QString lostInTransactionText()
{
    return QStringLiteral("Conexão com o banco de dados perdida; a transação foi desfeita.");
}

QString newConnectionName(const QString &databaseName)
{
    // The counter is raised before use: the first connection of "Plant" is named "torva_plant_1".
    return QStringLiteral("torva_%1_%2").arg(databaseName.toLower()).arg(++connectionCounter);
}

QString paramValue(const QStringList &params, const QString &name, const QString &fallback)
{
    // The first matching line wins. The name is trimmed and compared without case, but the value
    // is everything after the first '=', unchanged: "PASSWORD=a=b" gives "a=b". A line with
    // nothing after '=' gives an empty string, not the fallback.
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
    // An empty or unknown backend counts as SQLite, so a missing BACKEND line raises no error.
    return Dialect::Kind::SQLite;
}

void runSetups(QSqlDatabase &db)
{
    if (db.driverName() == QLatin1String("QSQLITE"))
        SqliteConnectionSetup::apply(db);
    else if (db.driverName() == QLatin1String("QPSQL"))
        PostgresConnectionSetup::apply(db);
    // The list is copied so that the set-ups run without the mutex: one that calls
    // Database::find() or addConnectionSetup() would otherwise deadlock on it.
    QList<Database::ConnectionSetup> list;
    {
        QMutexLocker lock(&registryMutex());
        list = setups();
    }
    for (const auto &setup : list)
        setup(db);
}

// Callers let go of their own QSqlDatabase copies first; Qt warns about a connection still in use
// when it is removed and leaves those copies unusable.
void dropConnection(const QString &name)
{
    // Removing closes the driver; asking for the handle first would be refused on a thread
    // that does not own it.
    if (name.isEmpty() || !QSqlDatabase::contains(name))
        return;
    QSqlDatabase::removeDatabase(name);
}

// Only PostgreSQL connections can be lost under us.
bool connectionLost(QSqlDatabase &db, const QSqlError &error)
{
    return db.driverName() == QLatin1String("QPSQL")
           && PostgresConnectionSetup::connectionLost(db, error);
}

// Names the calling thread for as long as the process runs. QThread addresses are used again
// by later threads, and a finished thread's last clean-up may run after its QThread object was
// deleted and another took its address.
quint64 threadToken()
{
    static std::atomic<quint64> next{0};
    // The increment comes first, so tokens start at 1 and 0 stays free to mean "no owner thread".
    thread_local const quint64 token = ++next;
    return token;
}

// Connections a thread opened for databases it does not own; dropped when the thread ends.
struct ThreadConnections
{
    // QPointer, because a database may be destroyed before the thread ends. One database may be
    // listed several times; a repeated release finds no worker entry and does nothing.
    QList<QPointer<Database>> databases;
    ~ThreadConnections();
};

thread_local ThreadConnections threadConnections;

} // namespace

struct Database::Private
{
    explicit Private(Database *owner) : q(owner) {}
    Database *q;

    // Guards every member below. Never held while a statement, a handler or a driver call
    // runs: those may come back into this class.
    mutable QMutex mutex;
    Dialect::Kind kind = Dialect::Kind::SQLite;
    QStringList params;
    bool attached = false;
    quint64 ownerThread = 0; // threadToken() of the thread that attached or opened
    // Empty means the database is closed; isOpen() and connectionName() both go by this.
    QString ownerConnection;     // attached or opened on the owner thread
    bool ownsConnection = false; // opened by us: removed on close
    int generation = 0;          // bumped on close/detach: connections of before are stale

    // Every connection this database hands out, by Qt connection name. Each is used by one
    // thread at a time; only that thread changes its entry's state.
    struct Connection
    {
        // Copied from Private::generation when the entry is made. A worker connection whose number
        // differs is neither used nor pooled again.
        int generation = 0;
        // The Qt name stays the same when a connection is reopened, so this number is what tells a
        // caller of connectionName(quint64 *) that it now faces a new server session.
        quint64 opening = 1;       // bumped when it is opened again after being lost
        bool inTransaction = false;
        bool lost = false;         // gone with the server; opened again on next use
        bool settingUp = true;     // after-connect step running: no session replay yet
        // Compared with Private::sessionVersion; a difference causes a replay. A rollback sets it
        // to -1, which matches no real version.
        int sessionVersion = 0;    // session statements it has run
        QList<Query *> written;    // datasets that wrote in its open transaction
        QList<Query *> runners;    // datasets holding a prepared statement on it
    };
    QHash<QString, Connection> connections;
    QHash<quint64, QString> workers; // worker thread (threadToken()) -> its connection
    struct Pooled
    {
        QString name;
        // Kept beside the name because the next thread must move the driver to itself before Qt
        // lets it ask for the connection by name.
        QSqlDriver *driver = nullptr; // belongs to no thread while pooled
    };
    QList<Pooled> pool;
    QList<Query *> datasets;

    struct SessionStatement
    {
        QString key;
        QString sql;
        QVariantMap params;
    };
    QList<SessionStatement> session;
    // Raised by each setSessionStatement(), which makes the other connections fall behind and
    // replay on their next use.
    int sessionVersion = 0;

    QString databaseName() const { return q->databaseName(); }

    // Empties the pool (mutex held); the caller drops the connections.
    QList<Pooled> takePool()
    {
        QList<Pooled> taken;
        taken.swap(pool);
        for (const Pooled &p : std::as_const(taken))
            connections.remove(p.name);
        return taken;
    }

    // Forgets a connection's entry and tells the datasets holding statements on it (they
    // belong to the calling thread, the one that used the connection).
    void forget(const QString &name)
    {
        // The list is copied before the entry goes, and the datasets are called unlocked because
        // they may call back into this class. An unknown name gives an empty list, so the call is
        // then harmless.
        QList<Query *> runners;
        {
            QMutexLocker lock(&mutex);
            runners = connections.value(name).runners;
            connections.remove(name);
        }
        for (Query *dataset : runners)
            dataset->connectionClosing(name);
    }

    // Must run on the thread whose connection it is. The connection is pooled only when nothing of
    // its last use clings to it: not lost, no open transaction, set-up finished, current
    // generation, and room in the pool. Otherwise it is forgotten and removed.
    void releaseWorker(quint64 thread, bool mayPool)
    {
        QString name;
        bool pooling = false;
        QList<Query *> runners;
        {
            QMutexLocker lock(&mutex);
            // The finished signal and the thread-exit guard may both release the same thread; the
            // later one finds no entry and leaves.
            const auto it = workers.find(thread);
            if (it == workers.end())
                return;
            name = it.value();
            workers.erase(it);
            const Connection c = connections.value(name);
            pooling = mayPool && !c.lost && !c.inTransaction && !c.settingUp
                      && c.generation == generation && pool.size() < PoolSize;
            if (pooling) {
                runners = c.runners;
                // The entry itself survives in the pool, so its list is emptied here; the next
                // thread would otherwise inherit datasets that belong to this one.
                connections[name].runners.clear();
            }
        }
        if (pooling) {
            // Statements prepared by this thread's datasets must not outlive its use of it.
            for (Query *dataset : runners)
                dataset->connectionClosing(name);
            // The false argument keeps Qt from opening a closed connection on its own, which would
            // bypass the set-ups and the books.
            QSqlDatabase db = QSqlDatabase::database(name, false);
            if (db.isOpen()) {
                QSqlDriver *driver = db.driver();
                db = QSqlDatabase();
                // Qt lets only an object's own thread move it away, so this thread gives the
                // driver up to no thread at all and openWorker() later pulls it into the new one.
                driver->moveToThread(nullptr);
                QMutexLocker lock(&mutex);
                // Appended only after the move, since another thread may take it as soon as the
                // mutex is free. If close() raised the generation in between, openWorker() notices
                // when it takes the entry.
                pool.append(Pooled{name, driver});
                return;
            }
        }
        forget(name);
        dropConnection(name);
    }

    // Runs the session statements on the calling thread's connection "name".
    void replaySession(const QString &name)
    {
        QList<SessionStatement> statements;
        {
            QMutexLocker lock(&mutex);
            Connection &c = connections[name];
            // Set before the statements run: a connectionName() call made during the replay then
            // sees matching versions and does not start the replay again.
            c.sessionVersion = sessionVersion;
            statements = session;
        }
        for (const SessionStatement &s : statements)
            run(s);
    }

    void run(const SessionStatement &s)
    {
        StatementRunner runner(*q, s.sql);
        QVariantList values;
        // Values are bound by position, one for each entry of occurrences and in that order. The
        // map is searched entry by entry because its own lookup would respect case.
        for (const QString &p : runner.parsed().occurrences) {
            bool found = false;
            for (auto it = s.params.cbegin(); it != s.params.cend(); ++it) {
                if (it.key().compare(p, Qt::CaseInsensitive) == 0) {
                    values << it.value();
                    found = true;
                    break;
                }
            }
            if (!found)
                throw DbError(QStringLiteral("No value for parameter '%1'").arg(p), s.sql);
        }
        runner.run(values, false).finish();
    }

    // Serial plans, the after-connect step, then the session, on a connection just opened by
    // this thread.
    void setUpNew(const QString &name)
    {
        // The handle lives only inside this if. It has to be gone before a failing step below
        // leads the caller to remove the connection.
        if (QSqlDatabase db = QSqlDatabase::database(name, false);
            db.driverName() == QLatin1String("QPSQL"))
            PostgresConnectionSetup::preferSerialPlans(db);
        // The callers have already entered the connection in the books, so statements in this step
        // find it through connectionName() rather than opening another. The session comes
        // afterwards and may therefore build on what the step did.
        if (q->afterConnect) {
            try {
                q->afterConnect(*q);
            } catch (const DbError &) {
                // Passed on untouched to keep its statement and driver text; only other standard
                // exceptions are wrapped.
                throw;
            } catch (const std::exception &e) {
                throw DbError(QStringLiteral("After-connect step failed: %1")
                                  .arg(QString::fromLocal8Bit(e.what())));
            }
        }
        {
            QMutexLocker lock(&mutex);
            connections[name].settingUp = false;
        }
        replaySession(name);
    }

    // Opens the calling thread's lost connection again.
    void reopen(const QString &name)
    {
        QList<Query *> runners;
        {
            QMutexLocker lock(&mutex);
            Connection &c = connections[name];
            runners = c.runners;
            c.runners.clear();
        }
        // Told before close(), while the driver their prepared statements belong to is still open.
        for (Query *dataset : runners)
            dataset->connectionClosing(name);
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
        // On failure the entry stays marked lost, so the next connectionName() outside a
        // transaction tries again.
        if (!db.open()) {
            const QString why = db.lastError().text().trimmed();
            throw DbError(QStringLiteral("%1: %2").arg(lostText(), why), {}, why);
        }
        {
            QMutexLocker lock(&mutex);
            Connection &c = connections[name];
            c.lost = false;
            // While this is set, connectionName() hands out the name as it is, so the set-up's own
            // statements cannot start a second reopen or a replay.
            c.settingUp = true;
            ++c.opening;
        }
        try {
            runSetups(db);
            setUpNew(name);
        } catch (...) {
            QMutexLocker lock(&mutex);
            Connection &c = connections[name];
            // A connection set up halfway counts as lost, so the next use closes it and starts
            // over. settingUp must be cleared with it, because connectionName() ignores a loss
            // while that flag is set.
            c.lost = true;
            c.settingUp = false;
            throw;
        }
    }

    // Ends the calling thread's transaction on "name" in this layer's books.
    void finishTransaction(const QString &name, bool committed)
    {
        QList<Query *> written;
        {
            QMutexLocker lock(&mutex);
            const auto it = connections.find(name);
            if (it == connections.end())
                return;
            it->inTransaction = false;
            // The swap also empties the entry's list, so a second call for the same transaction
            // notifies nobody again. commit() relies on this when PostgreSQL is lost during
            // COMMIT.
            written.swap(it->written);
            // A rolled-back transaction takes back session settings made in it.
            if (!committed)
                it->sessionVersion = -1;
        }
        // Called after the books are closed and without the mutex: a dataset asking
        // inTransaction() from here gets false.
        for (Query *dataset : written)
            dataset->transactionFinished(QThread::currentThread(), committed);
    }

    QString openWorker(QThread *thread);
};

namespace {

ThreadConnections::~ThreadConnections()
{
    // ~Database() begins by taking this mutex, so a database found in the registry stays whole
    // until its connection is released. The mutex is not recursive: nothing reached from the
    // release may take it again.
    QMutexLocker lock(&registryMutex());
    for (const QPointer<Database> &db : std::as_const(databases)) {
        if (db && registry().contains(db.data()))
            db->releaseThreadConnection(nullptr);
    }
}

} // namespace

Database::Database(const QString &databaseName, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>(this))
    , m_databaseName(databaseName)
{
    QMutexLocker lock(&registryMutex());
    // Registered from construction on, so find() also returns databases that are not open yet.
    registry().append(this);
}

Database::~Database()
{
    {
        // Leaving the registry comes first: from here on neither find() nor an ending thread's
        // clean-up can reach this object.
        QMutexLocker lock(&registryMutex());
        registry().removeAll(this);
    }
    QList<Query *> sets;
    QStringList names;
    QString owner;
    {
        QMutexLocker lock(&d->mutex);
        sets = d->datasets;
        d->datasets.clear();
        for (const QString &w : std::as_const(d->workers))
            names << w;
        d->workers.clear();
        for (const Private::Pooled &p : std::as_const(d->pool))
            names << p.name;
        d->pool.clear();
        d->connections.clear();
        // An attached connection belongs to the host and is left alone; owner then stays empty and
        // dropConnection() ignores it.
        if (d->ownsConnection)
            owner = d->ownerConnection;
    }
    // Datasets are told before the connections go, while the driver behind their statements still
    // exists.
    for (Query *q : sets)
        q->databaseDestroyed();
    for (const QString &n : names)
        dropConnection(n);
    dropConnection(owner);
}

// Returns a pointer the caller does not own, and the mutex is free again on return, so the caller
// must know that the database outlives its use.
Database *Database::find(const QString &databaseName)
{
    QMutexLocker lock(&registryMutex());
    const QList<Database *> &list = registry();
    // Searched from the end: of two databases with the same name, the one created last is found.
    for (auto it = list.crbegin(); it != list.crend(); ++it) {
        if ((*it)->m_databaseName.compare(databaseName, Qt::CaseInsensitive) == 0)
            return *it;
    }
    return nullptr;
}

QStringList Database::params() const
{
    QMutexLocker lock(&d->mutex);
    return d->params;
}

void Database::setParams(const QStringList &lines)
{
    // Asked before locking, because isOpen() takes the same non-recursive mutex.
    const bool open = isOpen();
    QMutexLocker lock(&d->mutex);
    d->params = lines;
    // While open, the kind describes the live connection and must not follow new parameters;
    // open() works it out again from the lines stored here.
    if (!open)
        d->kind = kindOfBackend(paramValue(lines, QStringLiteral("BACKEND"), {}));
}

QString Database::param(const QString &name, const QString &fallback) const
{
    QMutexLocker lock(&d->mutex);
    return paramValue(d->params, name, fallback);
}

bool Database::isAttached() const
{
    QMutexLocker lock(&d->mutex);
    return d->attached;
}

void Database::attach(const QSqlDatabase &hostConnection)
{
    if (!hostConnection.isValid() || !hostConnection.isOpen())
        throw DbError(QStringLiteral("Cannot attach database '%1': the host connection is not "
                                     "open")
                          .arg(m_databaseName));
    // Closing raises the generation, so worker connections to the previous database are not
    // carried over to the host's.
    if (isOpen())
        close();
    QSqlDatabase db = hostConnection;
    // The set-ups run before anything is entered in the books: if one throws, the database simply
    // stays closed.
    runSetups(db);
    {
        QMutexLocker lock(&d->mutex);
        // Taken from the driver, since the BACKEND parameter says nothing about a connection the
        // host opened.
        d->kind = db.driverName() == QLatin1String("QPSQL") ? Dialect::Kind::PostgreSQL
                                                              : Dialect::Kind::SQLite;
        d->ownerThread = threadToken();
        d->ownerConnection = db.connectionName();
        d->ownsConnection = false;
        d->attached = true;
        // The host's connection carries the host's session: nothing is replayed on it.
        Private::Connection c;
        c.generation = d->generation;
        c.settingUp = false;
        c.sessionVersion = d->sessionVersion;
        d->connections.insert(d->ownerConnection, c);
    }
    // Emitted after the lock is released, because a directly connected slot may call back into
    // this object.
    emit connectedChanged(true);
}

// The host's connection stays open; only the books forget it. Worker connections cloned from it
// are now a generation behind and are dropped when their thread next asks for one or ends.
void Database::detach()
{
    QString name;
    QList<Private::Pooled> pooled;
    {
        QMutexLocker lock(&d->mutex);
        if (!d->attached)
            return;
        name = d->ownerConnection;
        ++d->generation;
        d->ownerConnection.clear();
        d->ownerThread = 0;
        d->attached = false;
        pooled = d->takePool();
    }
    d->forget(name);
    for (const Private::Pooled &p : std::as_const(pooled))
        dropConnection(p.name);
    emit connectedChanged(false);
}

void Database::open()
{
    if (isOpen())
        return;
    QStringList params;
    {
        QMutexLocker lock(&d->mutex);
        d->kind = kindOfBackend(paramValue(d->params, QStringLiteral("BACKEND"), {}));
        params = d->params;
    }
    const QString name = newConnectionName(m_databaseName);
    openQtConnection(params, name);
    {
        QMutexLocker lock(&d->mutex);
        d->ownerThread = threadToken();
        d->ownerConnection = name;
        d->ownsConnection = true;
        Private::Connection c;
        c.generation = d->generation;
        // Entered before the set-up, whose statements look the connection up by thread. settingUp
        // is still true from its default.
        d->connections.insert(name, c);
    }
    try {
        d->setUpNew(name);
    } catch (...) {
        {
            // The owner fields are cleared before the connection is removed, so the database reads
            // as closed again and a later open() starts afresh.
            QMutexLocker lock(&d->mutex);
            d->ownerConnection.clear();
            d->ownsConnection = false;
            d->ownerThread = 0;
        }
        d->forget(name);
        dropConnection(name);
        throw;
    }
    emit connectedChanged(true);
}

void Database::close()
{
    if (isAttached()) {
        detach();
        return;
    }
    QString name;
    QList<Private::Pooled> pooled;
    bool closingOwnThread = false;
    {
        QMutexLocker lock(&d->mutex);
        if (d->ownerConnection.isEmpty())
            return;
        name = d->ownerConnection;
        // Read before ownerThread is cleared below.
        closingOwnThread = d->ownerThread == threadToken();
        ++d->generation;
        d->ownerConnection.clear();
        d->ownsConnection = false;
        d->ownerThread = 0;
        pooled = d->takePool();
    }
    d->forget(name);
    // Qt allows a connection to be used only on its own thread, so closing from another thread
    // skips this step. The handle ends with the block, before the connection is removed.
    if (closingOwnThread) {
        // Statistics kept up with the plant's growth, without a task of their own.
        QSqlDatabase owner = QSqlDatabase::database(name, false);
        SqlitePlannerStatistics::optimize(owner);
    }
    dropConnection(name);
    for (const Private::Pooled &p : std::as_const(pooled))
        dropConnection(p.name);
    emit connectedChanged(false);
}

bool Database::isOpen() const
{
    QString name;
    bool owner = false;
    {
        QMutexLocker lock(&d->mutex);
        name = d->ownerConnection;
        owner = threadToken() == d->ownerThread;
    }
    if (name.isEmpty() || !QSqlDatabase::contains(name))
        return false;
    // Only the owner thread may touch the handle; others trust the bookkeeping.
    if (!owner)
        return true;
    return QSqlDatabase::database(name, false).isOpen();
}

QString Database::connectionName() const
{
    return connectionName(nullptr);
}

QString Database::connectionName(quint64 *opening) const
{
    const quint64 self = threadToken();
    QString name;
    {
        QMutexLocker lock(&d->mutex);
        if (d->ownerConnection.isEmpty())
            throw DbError(QStringLiteral("Database '%1' is not open").arg(m_databaseName));
        // The owner is recognised by token and needs no worker entry; its connection is made by
        // open() or attach() alone.
        if (self == d->ownerThread) {
            name = d->ownerConnection;
        } else {
            const auto it = d->workers.constFind(self);
            // An entry of an earlier generation is passed over: a worker connected at generation 0
            // finds 1 after a close(), so name stays empty and openWorker() replaces the old
            // connection.
            if (it != d->workers.constEnd()
                && d->connections.value(*it).generation == d->generation)
                name = *it;
        }
    }
    if (name.isEmpty())
        name = d->openWorker(QThread::currentThread());

    bool reopen = false;
    bool replay = false;
    {
        QMutexLocker lock(&d->mutex);
        const Private::Connection &c = d->connections[name];
        // Nothing is repaired inside a transaction: a fresh connection would carry on without the
        // earlier work, and session settings replayed there would vanish with a rollback.
        if (!c.inTransaction && !c.settingUp) {
            reopen = c.lost;
            replay = c.sessionVersion != d->sessionVersion;
        }
        if (opening && !reopen)
            *opening = c.opening;
    }
    // Reopening already ends with a replay through setUpNew(), hence the else. It also changes the
    // opening number, which is why that is read again afterwards.
    if (reopen) {
        d->reopen(name);
        if (opening) {
            QMutexLocker lock(&d->mutex);
            *opening = d->connections.value(name).opening;
        }
    } else if (replay) {
        d->replaySession(name);
    }
    return name;
}

QString Database::Private::openWorker(QThread *thread)
{
    const quint64 self = threadToken();
    QString stale;
    Pooled taken;
    QList<Pooled> old;
    QStringList params;
    bool attachedHost = false;
    QString owner;
    {
        QMutexLocker lock(&mutex);
        // An entry still present here is of an older generation. It is dropped below on this
        // thread, the one that used it.
        const auto it = workers.find(self);
        if (it != workers.end()) {
            stale = it.value();
            workers.erase(it);
        }
        // The connection released last is taken first. Entries of older generations met on the way
        // are removed from the books here and closed once the mutex is free.
        while (!pool.isEmpty()) {
            const Pooled p = pool.takeLast();
            if (connections.value(p.name).generation == generation) {
                taken = p;
                break;
            }
            old << p;
            connections.remove(p.name);
        }
        // Assigned under the same lock that took it from the pool, so the connection always has a
        // holder in the books.
        if (!taken.name.isEmpty())
            workers.insert(self, taken.name);
        params = this->params;
        attachedHost = attached;
        owner = ownerConnection;
    }
    if (!stale.isEmpty()) {
        forget(stale);
        dropConnection(stale);
    }
    for (const Pooled &p : std::as_const(old))
        dropConnection(p.name);

    // A QThread tells when it finishes, before anyone waiting on it wakes up: its connection
    // goes back to the pool. Threads Qt only adopted do not: a thread-local guard drops their
    // connections at thread exit.
    const auto watchThread = [this, thread, self] {
        // With q as context, Qt cuts the link when the database is destroyed, so p cannot dangle.
        // Single shot, because each connection opened for the thread makes its own link.
        Private *p = this;
        // Emitted by the finishing thread itself.
        QObject::connect(thread, &QThread::finished, q,
                         [p, self] { p->releaseWorker(self, true); },
                         Qt::ConnectionType(Qt::DirectConnection | Qt::SingleShotConnection));
        threadConnections.databases.append(q);
    };

    if (!taken.name.isEmpty()) {
        // Allowed because a pooled driver belongs to no thread. It must happen before the name is
        // used, and no set-up follows: connectionName() replays the session if the versions
        // differ.
        taken.driver->moveToThread(thread);
        watchThread();
        return taken.name;
    }

    // A connection of this thread's own, on the same session.
    const QString name = newConnectionName(databaseName());
    if (attachedHost) {
        // Cloned by name, which Qt permits for a connection living on another thread; the handle
        // itself could not be fetched here.
        QSqlDatabase db = QSqlDatabase::cloneDatabase(owner, name);
        if (db.driverName() == QLatin1String("QSQLITE"))
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1")
                                     .arg(SqliteConnectionSetup::BusyTimeoutMs));
        if (!db.open()) {
            const QString why = db.lastError().text();
            // The error text is already copied; the handle must be empty before its connection is
            // removed.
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
        // Cleans up after itself when it throws, and nothing has been entered in the books yet.
        Database::openQtConnection(params, name);
    }
    {
        QMutexLocker lock(&mutex);
        Connection c;
        c.generation = generation;
        connections.insert(name, c);
        workers.insert(self, name);
    }
    watchThread();
    try {
        setUpNew(name);
    } catch (...) {
        // Removes the entry and closes the connection; false, because one set up halfway must not
        // reach the pool.
        releaseWorker(self, false);
        throw;
    }
    return name;
}

QSqlDatabase Database::connection() const
{
    return QSqlDatabase::database(connectionName(), false);
}

// Acts on the calling thread whatever is passed. The owner's connection is not a worker entry and
// stays open.
void Database::releaseThreadConnection(QThread *)
{
    d->releaseWorker(threadToken(), false);
}

namespace {

// BEGIN, COMMIT and ROLLBACK are round trips too: the statement trace sees them.
class TransactionTrace
{
public:
    // The text is kept as a bare pointer, so it must outlive the object; the callers pass
    // literals.
    TransactionTrace(const Database &db, const char *text) : m_db(db), m_text(text)
    {
        if (StatementTrace::active())
            m_clock.start();
    }
    ~TransactionTrace()
    {
        // An unstarted clock is invalid, so a trace switched on midway reports nothing for this
        // call. Being a destructor, it also reports when the call ends in an exception.
        if (m_clock.isValid() && StatementTrace::active())
            StatementTrace::report({m_db.dialect().kind(), QString::fromLatin1(m_text), {},
                                    m_clock.nsecsElapsed()});
    }

private:
    const Database &m_db;
    const char *m_text;
    QElapsedTimer m_clock;
};

} // namespace

void Database::startTransaction()
{
    const TransactionTrace trace(*this, "BEGIN");
    // At most two tries. When the first fails on a lost connection, connectionName() reopens it on
    // the next round; a second failure, or any other error, is thrown.
    for (int attempt = 0;; ++attempt) {
        const QString name = connectionName();
        {
            QMutexLocker lock(&d->mutex);
            if (d->connections.value(name).inTransaction)
                throw DbError(QStringLiteral("A transaction is already active on database '%1'")
                                  .arg(m_databaseName));
        }
        QSqlDatabase db = QSqlDatabase::database(name, false);
        bool ok;
        QSqlError error;
        if (db.driverName() == QLatin1String("QSQLITE")) {
            ok = SqliteConnectionSetup::beginTransaction(db, error);
        } else {
            ok = db.transaction();
            error = db.lastError();
        }
        if (ok) {
            QMutexLocker lock(&d->mutex);
            d->connections[name].inTransaction = true;
            return;
        }
        // Nothing ran yet: a connection found lost here is opened again and asked once more.
        const DbError e = statementError(error, QStringLiteral("BEGIN"));
        // statementError() has just marked the entry if the failure was a lost connection.
        bool lost = false;
        {
            QMutexLocker lock(&d->mutex);
            lost = d->connections.value(name).lost;
        }
        if (!lost || attempt > 0)
            throw DbError(QStringLiteral("Cannot start a transaction: %1").arg(e.message()),
                          QStringLiteral("BEGIN"), e.driverText(), e.code());
    }
}

void Database::commit()
{
    const TransactionTrace trace(*this, "COMMIT");
    const QString name = connectionName();
    {
        QMutexLocker lock(&d->mutex);
        if (!d->connections.value(name).inTransaction)
            throw DbError(QStringLiteral("No transaction is active on database '%1'")
                              .arg(m_databaseName));
    }
    QSqlDatabase db = QSqlDatabase::database(name, false);
    // A failed COMMIT, for instance on a busy file, can leave SQLite's transaction open. The books
    // then keep it as active, and the caller can commit again or roll back.
    if (!db.commit()) {
        // statementError ends the transaction when the connection is lost.
        const DbError e = statementError(db.lastError(), QStringLiteral("COMMIT"));
        // PostgreSQL ends the transaction even when the commit fails.
        if (db.driverName() == QLatin1String("QPSQL"))
            d->finishTransaction(name, false);
        // Passed on without the "Commit failed" prefix, since it already says that the transaction
        // was undone.
        if (e.message() == lostInTransactionText())
            throw e;
        throw DbError(QStringLiteral("Commit failed: %1").arg(e.message()),
                      QStringLiteral("COMMIT"), e.driverText(), e.code());
    }
    d->finishTransaction(name, true);
}

void Database::rollback()
{
    const QString name = connectionName();
    {
        QMutexLocker lock(&d->mutex);
        const Private::Connection c = d->connections.value(name);
        if (!c.inTransaction)
            return; // error paths roll back "just in case"
    }
    // Starts after the check, so a rollback with nothing to undo leaves no trace entry.
    const TransactionTrace trace(*this, "ROLLBACK");
    QSqlDatabase db = QSqlDatabase::database(name, false);
    const bool ok = db.rollback();
    // Read before finishTransaction(), whose datasets may run statements on this connection and
    // overwrite its last error.
    const QSqlError error = db.lastError();
    d->finishTransaction(name, false);
    // A lost connection counts as a successful rollback, because the server undoes the transaction
    // by itself. It is only marked lost below, for the next use to reopen.
    if (!ok && !connectionLost(db, error)) {
        const QString why = SqlValues::statementError(error, {}).message();
        throw DbError(QStringLiteral("Rollback failed: %1").arg(why),
                      QStringLiteral("ROLLBACK"), why, error.nativeErrorCode());
    }
    if (!ok) {
        QMutexLocker lock(&d->mutex);
        d->connections[name].lost = true;
    }
}

DbError Database::statementError(const QSqlError &error, const QString &statement) const
{
    const DbError plain = SqlValues::statementError(error, statement);
    QString name;
    {
        QMutexLocker lock(&d->mutex);
        // Looked up by hand: connectionName() could open or reopen a connection while an error is
        // being reported.
        if (threadToken() == d->ownerThread)
            name = d->ownerConnection;
        else
            name = d->workers.value(threadToken());
    }
    if (name.isEmpty())
        return plain;
    QSqlDatabase db = QSqlDatabase::database(name, false);
    if (!connectionLost(db, error))
        return plain;
    bool inTransaction = false;
    {
        QMutexLocker lock(&d->mutex);
        Private::Connection &c = d->connections[name];
        c.lost = true;
        inTransaction = c.inTransaction;
    }
    // The caller gets a message of its own here, because earlier statements of the transaction are
    // gone too and repeating only the last one would not be enough.
    if (inTransaction) {
        // The server rolled it back with the connection; our books follow.
        d->finishTransaction(name, false);
        return DbError(lostInTransactionText(), statement, plain.driverText(),
                       plain.code());
    }
    return DbError(QStringLiteral("%1: %2").arg(lostText(), plain.message()),
                   statement, plain.driverText(), plain.code());
}

bool Database::inTransaction() const
{
    const quint64 self = threadToken();
    QMutexLocker lock(&d->mutex);
    // A thread without a connection gets an empty name and the answer false; nothing is opened
    // just to ask.
    const QString name = self == d->ownerThread ? d->ownerConnection : d->workers.value(self);
    return !name.isEmpty() && d->connections.value(name).inTransaction;
}

const Dialect &Database::dialect() const
{
    QMutexLocker lock(&d->mutex);
    return Dialect::of(d->kind);
}

void Database::setSessionStatement(const QString &key, const QString &sql,
                                   const QVariantMap &params)
{
    Private::SessionStatement s{key, sql, params};
    // Runs here first: a statement the server refuses is not kept.
    if (isOpen()) {
        // Doing this first matters for the version check below, which credits this connection with
        // the new statement only if it was up to date before.
        connectionName(); // brings this connection up to the session so far
        d->run(s);
    }
    QMutexLocker lock(&d->mutex);
    bool replaced = false;
    for (Private::SessionStatement &old : d->session) {
        if (old.key == key) {
            // A replaced statement keeps its place, so the order of replay does not change.
            old = s;
            replaced = true;
        }
    }
    if (!replaced)
        d->session.append(s);
    ++d->sessionVersion;
    // This thread's connection has it already.
    const quint64 self = threadToken();
    const QString mine = self == d->ownerThread ? d->ownerConnection : d->workers.value(self);
    const auto it = d->connections.find(mine);
    // Only a connection exactly one version behind is moved up: at 4 when the version goes from 4
    // to 5, it becomes 5. One at 3 or -1 has missed more and is left to replay everything.
    if (it != d->connections.end() && it->sessionVersion == d->sessionVersion - 1)
        it->sessionVersion = d->sessionVersion;
}

// Later replays leave the statement out. Connections that have already run it keep its effect, and
// the version is not raised.
void Database::removeSessionStatement(const QString &key)
{
    QMutexLocker lock(&d->mutex);
    d->session.removeIf([&](const Private::SessionStatement &s) { return s.key == key; });
}

QList<Query *> Database::datasets() const
{
    QMutexLocker lock(&d->mutex);
    return d->datasets;
}

void Database::closeDatasets()
{
    // Only this thread's: another thread's datasets may be in use or going away meanwhile.
    QThread *self = QThread::currentThread();
    QList<Query *> mine;
    {
        QMutexLocker lock(&d->mutex);
        for (Query *q : std::as_const(d->datasets)) {
            if (q->thread() == self)
                mine << q;
        }
    }
    for (Query *q : std::as_const(mine)) {
        {
            // An earlier one's after-close handler may have deleted it.
            QMutexLocker lock(&d->mutex);
            // Compares pointers only, so it is sound even for a dataset already deleted, which
            // unregistered itself on the way out.
            if (!d->datasets.contains(q))
                continue;
        }
        q->close();
    }
}

QSqlDatabase Database::openQtConnection(const QStringList &params, const QString &connectionName)
{
    const Dialect::Kind kind = kindOfBackend(paramValue(params, QStringLiteral("BACKEND"), {}));
    QSqlDatabase db;
    if (kind == Dialect::Kind::PostgreSQL) {
        db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
        const QString hosts = paramValue(params, QStringLiteral("SERVER NAME"), {});
        db.setHostName(hosts);
        const QString port = paramValue(params, QStringLiteral("PORT"), {});
        // A single port is set here; a list such as "5432,5433" is no number and is left to
        // serverListOptions().
        if (!port.trimmed().isEmpty() && !port.contains(QLatin1Char(',')))
            db.setPort(port.trimmed().toInt());
        db.setUserName(paramValue(params, QStringLiteral("USER NAME"), {}));
        db.setPassword(paramValue(params, QStringLiteral("PASSWORD"), {}));
        db.setConnectOptions(PostgresConnectionSetup::connectOptions(
                                 paramValue(params, QStringLiteral("CONNECT TIMEOUT"), {}))
                             + PostgresConnectionSetup::serverListOptions(hosts, port));
    } else {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1")
                                 .arg(SqliteConnectionSetup::BusyTimeoutMs));
    }
    db.setDatabaseName(paramValue(params, QStringLiteral("DATABASE"), {}));
    // Has to come before open(), since from then on SQLite creates a missing file by itself.
    if (kind == Dialect::Kind::SQLite)
        SqliteConnectionSetup::createOwnerOnly(db.databaseName());
    if (!db.open()) {
        // Copied before the handle is let go, because the error is kept with the connection.
        QString why = db.lastError().text().trimmed();
        if (why.isEmpty())
            why = QStringLiteral("no answer");
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        throw DbError(QStringLiteral("Cannot open database: %1").arg(why), {}, why);
    }
    try {
        runSetups(db);
    } catch (...) {
        // The handle is emptied first so that no copy is left when the connection is removed.
        db = QSqlDatabase();
        dropConnection(connectionName);
        throw;
    }
    return db;
}

// Applies to connections opened, reopened or attached from now on, after the built-in set-up for
// their driver. It runs on whichever thread opens the connection, so it must bear being called
// from several.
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
    // The lists hold bare pointers, so the dataset is taken out of every connection's lists; a
    // later commit or close would otherwise call a deleted object.
    for (Private::Connection &c : d->connections) {
        c.written.removeAll(q);
        c.runners.removeAll(q);
    }
}

void Database::noteTransactionWrite(Query *q)
{
    const quint64 self = threadToken();
    QMutexLocker lock(&d->mutex);
    const QString name = self == d->ownerThread ? d->ownerConnection : d->workers.value(self);
    const auto it = d->connections.find(name);
    // Listed once however often it writes, so it hears of the end of the transaction once.
    if (it != d->connections.end() && !it->written.contains(q))
        it->written.append(q);
}

void Database::noteRunner(Query *q, const QString &connectionName)
{
    QMutexLocker lock(&d->mutex);
    // A connection no longer in the books is ignored: there will be no closing to report for it.
    const auto it = d->connections.find(connectionName);
    if (it != d->connections.end() && !it->runners.contains(q))
        it->runners.append(q);
}
