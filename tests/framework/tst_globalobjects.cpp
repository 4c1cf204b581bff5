// The framework's global objects as the host's exports make them, and the error routing that
// DBSync installs.

#include "FakeDialogService.h"
#include "TestDatabase.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "framework/ApplicationErrorHandler.h"
#include "framework/TF_Erro.h"
#include "framework/search/TF_PesquisaGlobal.h"
#include "framework/search/TF_PesquisaGlobal2.h"
#include "framework/search/TF_PesquisaGlobal5.h"
#include "framework/search/TF_PesquisaGlobal5Report.h"
#include "host/TorvaExports.h"
#include "host/serverobjects/SchemaInstaller.h"

#include <QPlainTextEdit>
#include <QSqlDatabase>
#include <QTest>

class TestGlobalObjects : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void dbSyncRoutesErrorsToTheErrorDialog();
    void libExitClearsEveryReference();

private:
    FakeDialogService m_dialogs;
    std::unique_ptr<TestDatabase> m_db;
    QSqlDatabase m_host;
};

void TestGlobalObjects::initTestCase()
{
    DialogService::install(&m_dialogs);
    qputenv("TORVA_ROLE_PASSWORD", "TESTE0ROLE0PASSWORD");
    m_db = TestDatabase::create(QStringLiteral("globalobjects"), QStringLiteral("Host_Base"));
    if (!m_db)
        return;
    TORVA_VERIFY_DB(SchemaInstaller::install(m_db->database()));
    TORVA_VERIFY_DB(m_host = m_db->openHostConnection(QStringLiteral("host_connection")));
}

void TestGlobalObjects::cleanupTestCase()
{
    LibExit();
    m_host = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("host_connection"));
    m_db.reset();
    DialogService::install(nullptr);
}

void TestGlobalObjects::dbSyncRoutesErrorsToTheErrorDialog()
{
    if (!m_db)
        QSKIP("no database");
    TORVA_VERIFY_DB(DBSync(nullptr, &m_host, nullptr));
    QVERIFY(F_PesquisaGlobal && F_PesquisaGlobal2 && F_PesquisaGlobal5 && F_PesquisaGlobal5Report);
    QVERIFY(F_Erro);
    QVERIFY(ApplicationErrorHandler::isInstalled());
    // An error escaping a window's handler.
    ApplicationErrorHandler::guard([] {
        Query q;
        q.setSql("INSERT INTO torva.usuario (usuario, nome) VALUES (NULL, 'x')");
        q.execSQL();
    });
    QCOMPARE(m_dialogs.shown().size(), 1);
    QCOMPARE(m_dialogs.shown().first().objectName, QStringLiteral("TF_Erro"));
    QCOMPARE(F_Erro->Memo1->toPlainText(), QStringLiteral("Campo obrigatório não informado."));
}

void TestGlobalObjects::libExitClearsEveryReference()
{
    LibExit();
    QVERIFY(!F_PesquisaGlobal && !F_PesquisaGlobal2 && !F_PesquisaGlobal5);
    QVERIFY(!F_PesquisaGlobal5Report && !F_Erro);
    m_dialogs.clear();
    ApplicationErrorHandler::handle(std::runtime_error("depois"));
    QCOMPARE(m_dialogs.lastText(), QStringLiteral("depois")); // the plain box, no crash
    LibExit(); // a second call frees nothing
}

QTEST_MAIN(TestGlobalObjects)
#include "tst_globalobjects.moc"
