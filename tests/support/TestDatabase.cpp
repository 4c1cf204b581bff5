/*
 * Gives a test program its own database on SQLite or PostgreSQL and removes it afterwards. create
 * builds a unique name, makes the file path or the server database, and stores the parameter list
 * that open, openHostConnection and url later rely on. For PostgreSQL, a separate admin connection
 * issues the CREATE and DROP statements. The destructor also cleans up after a create that stopped
 * halfway, so its steps cope with members that were never filled.
 */
#include "TestDatabase.h"

#include "db/DbError.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QUrl>
#include <atomic>

namespace {

std::atomic<int> counter{0};

bool inCi()
{
    return qEnvironmentVariable("CI") == QLatin1String("true");
}

QSqlDatabase adminConnection(const QUrl &url)
{
    const QString name = QStringLiteral("torva_test_admin");
    // The name is registered once and reused by later calls. Passing false returns the connection
    // unopened, so the settings below come first.
    QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                   : QSqlDatabase::addDatabase("QPSQL", name);
    db.setHostName(url.host());
    db.setPort(url.port(5432));
    db.setUserName(url.userName());
    db.setPassword(url.password());
    // The admin connection needs an existing database: a URL path of "/" or nothing gives
    // "postgres", while "/main" gives "main".
    db.setDatabaseName(url.path().mid(1).isEmpty() ? QStringLiteral("postgres") : url.path().mid(1));
    return db;
}

} // namespace

Dialect::Kind TestDatabase::backend()
{
    return backendName() == QLatin1String("postgres") ? Dialect::Kind::PostgreSQL
                                                       : Dialect::Kind::SQLite;
}

QString TestDatabase::backendName()
{
    const QString b = qEnvironmentVariable("TORVA_TEST_BACKEND");
    return b.isEmpty() ? QStringLiteral("sqlite") : b;
}

std::unique_ptr<TestDatabase> TestDatabase::create(const QString &label,
                                                   const QString &databaseName)
{
    std::unique_ptr<TestDatabase> t(new TestDatabase);
    // For label "Labels" in process 4711 the first name is "labels_4711_0". The process id
    // separates programs running side by side, the counter separates calls within one. Lower case
    // matters on PostgreSQL, which folds the unquoted name in CREATE DATABASE but not the name
    // given when connecting.
    const QString unique = QStringLiteral("%1_%2_%3")
                               .arg(label.toLower())
                               .arg(QCoreApplication::applicationPid())
                               .arg(counter++);
    if (backend() == Dialect::Kind::SQLite) {
        t->m_dir = std::make_unique<QTemporaryDir>();
        t->m_params = {"BACKEND=sqlite", "DATABASE=" + t->m_dir->filePath(unique + ".db")};
    } else {
        const QString pg = qEnvironmentVariable("TORVA_TEST_PG");
        if (pg.isEmpty()) {
            const char *why = "PostgreSQL backend requested but TORVA_TEST_PG is not set";
            if (inCi())
                QTest::qFail(why, __FILE__, __LINE__);
            else
                QTest::qSkip(why, __FILE__, __LINE__);
            // qFail and qSkip just record the outcome and come back here, so the caller has to
            // test for nullptr and return.
            return nullptr;
        }
        const QUrl url(pg);
        QSqlDatabase admin = adminConnection(url);
        if (!admin.open()) {
            QTest::qFail(qPrintable("cannot reach PostgreSQL: " + admin.lastError().text()),
                         __FILE__, __LINE__);
            return nullptr;
        }
        t->m_pgName = "torva_t_" + unique;
        QSqlQuery q(admin);
        if (!q.exec("CREATE DATABASE " + t->m_pgName)) {
            QTest::qFail(qPrintable("CREATE DATABASE failed: " + q.lastError().text()),
                         __FILE__, __LINE__);
            return nullptr;
        }
        t->m_params = {"BACKEND=postgres",
                       "SERVER NAME=" + url.host(),
                       "PORT=" + QString::number(url.port(5432)),
                       "USER NAME=" + url.userName(),
                       "PASSWORD=" + url.password(),
                       "DATABASE=" + t->m_pgName};
    }
    t->m_database = std::make_unique<Database>(databaseName);
    t->m_database->setParams(t->m_params);
    try {
        t->m_database->open();
    } catch (const DbError &e) {
        QTest::qFail(qPrintable("cannot open test database: " + e.message()), __FILE__, __LINE__);
        // Leaving here destroys t, whose destructor drops the PostgreSQL database created above.
        return nullptr;
    }
    return t;
}

QSqlDatabase TestDatabase::openHostConnection(const QString &connectionName) const
{
    return Database::openQtConnection(m_params, connectionName);
}

TestDatabase::~TestDatabase()
{
    // Null when create returned before building the Database. Closing comes first so that its own
    // session is gone before the drop.
    if (m_database) {
        m_database->closeDatasets();
        m_database->close();
        m_database.reset();
    }
    if (!m_pgName.isEmpty()) {
        QSqlDatabase admin = adminConnection(QUrl(qEnvironmentVariable("TORVA_TEST_PG")));
        if (admin.open()) {
            QSqlQuery q(admin);
            // FORCE ends sessions still open on the database, such as one from openHostConnection,
            // which would otherwise make the drop fail.
            q.exec("DROP DATABASE IF EXISTS " + m_pgName + " WITH (FORCE)");
        }
    }
}

QString TestDatabase::url() const
{
    QString banco;
    // The prefix "DATABASE=" is nine characters long, so mid(9) leaves the file path or database
    // name.
    for (const QString &p : m_params)
        if (p.startsWith(QLatin1String("DATABASE=")))
            banco = p.mid(9);
    if (backend() == Dialect::Kind::SQLite)
        return QStringLiteral("sqlite:") + banco;
    // Starts from the cluster's URL to keep host, port and user, and replaces the path with the
    // new database's name.
    QUrl url(qEnvironmentVariable("TORVA_TEST_PG"));
    url.setPath(QLatin1Char('/') + banco);
    return url.toString();
}
