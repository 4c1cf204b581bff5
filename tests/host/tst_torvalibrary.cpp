// The built libtorvapcp.so, loaded the way a host loads it: resolved by name, handed a
// connection of this program, then released. Only what a host can see is checked: the
// session table, the application's translators and the windows that come up.

#include "TestDatabase.h"
#include "db/DbError.h"
#include "host/TorvaExports.h"
#include "host/serverobjects/SchemaInstaller.h"

#include <QApplication>
#include <QLibrary>
#include <QMessageBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

namespace {

const char *const clockText = "Data/hora do servidor é muito diferente do computador local.";

// Answers whatever modal window the library brings up, as a person would, and notes it.
class ModalCloser : public QObject
{
public:
    ModalCloser()
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            if (auto *box = qobject_cast<QMessageBox *>(modal))
                seen << box->text();
            else
                seen << modal->metaObject()->className();
            modal->close();
        });
        m_timer.start();
    }
    QStringList seen;

private:
    QTimer m_timer;
};

} // namespace

class TestTorvaLibrary : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void exportsResolveByName();
    void dbSync_errorReachesTheHostAsStdException();
    void dbSync_consumesSessionRowsAndSetsLanguage();
    void windowExport_modalReturnsAfterItsWindow();
    void libExit_twice();

private:
    QStringList sessionNames();

    std::unique_ptr<TestDatabase> m_db;
    QSqlDatabase m_host;
    // Never unloaded: the host connection keeps functions the library registered on it.
    QLibrary m_library{QStringLiteral(TORVA_LIBRARY_PATH)};
    DBSyncFunction m_dbSync = nullptr;
    WindowExportFunction m_linhaProducao = nullptr;
    WindowExportFunction m_producao = nullptr;
    LibExitFunction m_libExit = nullptr;
};

QStringList TestTorvaLibrary::sessionNames()
{
    QSqlQuery q(m_host);
    q.exec("SELECT name FROM torva.torva_session ORDER BY name");
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    return names;
}

void TestTorvaLibrary::initTestCase()
{
    m_db = TestDatabase::create(QStringLiteral("library"), QStringLiteral("Host_Base"));
    if (!m_db)
        return;
    TORVA_VERIFY_DB(SchemaInstaller::install(m_db->database()));
    TORVA_VERIFY_DB(m_host = m_db->openHostConnection(QStringLiteral("host_connection")));
    QVERIFY2(m_library.load(), qPrintable(m_library.errorString()));
}

void TestTorvaLibrary::exportsResolveByName()
{
    m_dbSync = reinterpret_cast<DBSyncFunction>(m_library.resolve("DBSync"));
    m_linhaProducao =
        reinterpret_cast<WindowExportFunction>(m_library.resolve("Ex_F_LinhaProducao"));
    m_producao =
        reinterpret_cast<WindowExportFunction>(m_library.resolve("Ex_F_ProducaoAutomatizada"));
    m_libExit = reinterpret_cast<LibExitFunction>(m_library.resolve("LibExit"));
    QVERIFY(m_dbSync);
    QVERIFY(m_linhaProducao);
    QVERIFY(m_producao);
    QVERIFY(m_libExit);
}

void TestTorvaLibrary::dbSync_errorReachesTheHostAsStdException()
{
    // The library's own classes are hidden from the host; its errors must still be caught
    // through the standard base class.
    QVERIFY(m_dbSync);
    QString message;
    try {
        m_dbSync(nullptr, nullptr, nullptr);
    } catch (const std::exception &e) {
        message = QString::fromUtf8(e.what());
    }
    QVERIFY2(message.contains(QString::fromUtf8("conexão do host")), qPrintable(message));
}

void TestTorvaLibrary::dbSync_consumesSessionRowsAndSetsLanguage()
{
    QVERIFY(m_dbSync);
    QSqlQuery q(m_host);
    QVERIFY(q.prepare(
        "INSERT INTO torva.torva_session (name, c_value, n_value) VALUES (?, ?, ?)"));
    const QList<QVariantList> rows = {{"*BDE*BACKEND", m_db->params().first().mid(8), 1},
                                      {"*BDE*USER NAME", "ana", 2},
                                      {"*BDE*LANGUAGE", "3", 3},
                                      {"*bde*LANGUAGE", "2", 4},
                                      {"OUTRA", "x", 5}};
    for (const QVariantList &row : rows) {
        for (const QVariant &v : row)
            q.addBindValue(v);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }
    try {
        m_dbSync(nullptr, &m_host, nullptr);
    } catch (const std::exception &e) {
        QFAIL(e.what());
    }
    QCOMPARE(sessionNames(), QStringList({"*bde*LANGUAGE", "OUTRA"}));
    QCOMPARE(QCoreApplication::translate("WindowOpener", clockText),
             QStringLiteral("The server date/time is very different from the local computer."));
}

void TestTorvaLibrary::windowExport_modalReturnsAfterItsWindow()
{
    QVERIFY(m_linhaProducao);
    ModalCloser closer;
    m_linhaProducao(nullptr, 1);
    m_producao(nullptr, 1);
    // Each call brought up one modal window (the window itself or a message) and returned
    // once it was closed.
    QCOMPARE(closer.seen.size(), 2);
    QVERIFY(!QApplication::activeModalWidget());
}

void TestTorvaLibrary::libExit_twice()
{
    QVERIFY(m_libExit);
    m_libExit();
    QCOMPARE(QCoreApplication::translate("WindowOpener", clockText), QString::fromUtf8(clockText));
    m_libExit();
    QCOMPARE(sessionNames(), QStringList({"*bde*LANGUAGE", "OUTRA"}));
}

QTEST_MAIN(TestTorvaLibrary)
#include "tst_torvalibrary.moc"
