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
#include "framework/forms/TF_DetailGrid5.h"
#include "framework/forms/TF_EntryGrid5.h"
#include "host/LanguageDispatcher.h"
#include "host/LibraryGlobals.h"
#include "host/TorvaExports.h"
#include "host/serverobjects/SchemaInstaller.h"

#include <QPlainTextEdit>
#include <QToolButton>
#include <QSqlDatabase>
#include <QTest>

// Uses the library as a host program does: DBSync sets up the global dialogs and the error
// routing, and LibExit takes them down. A fake dialog service records what would be shown, so no
// test waits for a user. The tests depend on their order, since the second one frees what the
// first one had DBSync create. The language rows build the dialogs anew and free them at their
// end.
class TestGlobalObjects : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void dbSyncRoutesErrorsToTheErrorDialog();
    void libExitClearsEveryReference();
    void windowsFollowTheSessionLanguage_data();
    void windowsFollowTheSessionLanguage();

private:
    FakeDialogService m_dialogs;
    std::unique_ptr<TestDatabase> m_db;
    QSqlDatabase m_host;
};

void TestGlobalObjects::initTestCase()
{
    // Comes first, so that a dialog raised during the set-up is recorded too.
    DialogService::install(&m_dialogs);
    qputenv("TORVA_ROLE_PASSWORD", "TEOKE0BZCV0KGBNLPHW");
    m_db = TestDatabase::create(QStringLiteral("globalobjects"), QStringLiteral("Host_Base"));
    if (!m_db)
        return;
    TORVA_VERIFY_DB(SchemaInstaller::install(m_db->database()));
    TORVA_VERIFY_DB(m_host = m_db->openHostConnection(QStringLiteral("host_connection")));
}

// The order matters. The global objects go while their database still exists, and m_host is
// emptied before removeDatabase because Qt requires that no copy of the connection is left. The
// fake service is uninstalled at the end, before the member it points to is destroyed.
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
    // The host's connection goes in by pointer, so it has to be a member that outlives this test.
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
    // The user reads a plain sentence about a required field, not the database's own text.
    QCOMPARE(F_Erro->Memo1->toPlainText(), QStringLiteral("Campo obrigatório não informado."));
}

void TestGlobalObjects::libExitClearsEveryReference()
{
    LibExit();
    QVERIFY(!F_PesquisaGlobal && !F_PesquisaGlobal2 && !F_PesquisaGlobal5);
    QVERIFY(!F_PesquisaGlobal5Report && !F_Erro);
    m_dialogs.clear();
    // With the error dialog gone, the handler must fall back to a simple message box instead of
    // using the cleared F_Erro.
    ApplicationErrorHandler::handle(std::runtime_error("depois"));
    QCOMPARE(m_dialogs.lastText(), QStringLiteral("depois")); // the plain box, no crash
    LibExit(); // a second call frees nothing
}

void TestGlobalObjects::windowsFollowTheSessionLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("novo");
    QTest::addColumn<QString>("question");
    QTest::newRow("portuguese") << 1 << "&Novo" << "Deseja excluir registro?";
    QTest::newRow("spanish") << 2 << "&Nuevo" << "Desea borrar el registro?";
    QTest::newRow("english") << 3 << "&New" << "Do you delete record?";
}

void TestGlobalObjects::windowsFollowTheSessionLanguage()
{
    QFETCH(int, language);
    QFETCH(QString, novo);
    QFETCH(QString, question);
    // The global dialogs exist before the language is chosen: they follow the change.
    LibraryGlobals::ensureCreated();
    LanguageDispatcher dispatcher;
    dispatcher.setActiveLanguage(language);
    // Language changes may reach the widgets as posted events, so these are delivered before any
    // text is read.
    QCoreApplication::processEvents();
    QCOMPARE(F_PesquisaGlobal5->B_OK->text(), QStringLiteral("&OK"));
    QCOMPARE(F_PesquisaGlobal2->B_Localiza->text(),
             language == 3 ? QStringLiteral("&Search")
                           : language == 2 ? QStringLiteral("&Buscar")
                                           : QStringLiteral("&Pesquisar"));
    QCOMPARE(F_Erro->CopiarInformacoesTecnicas1->text(),
             language == 3 ? QStringLiteral("Copy technical information")
                           : language == 2 ? QStringLiteral("Copiar informaciones técnicas")
                                           : QStringLiteral("Copiar informações técnicas"));
    // Unlike the global dialogs, these windows are made after the change and must start in the new
    // language.
    TF_EntryGrid5 list;
    QCOMPARE(list.B_Novo->text(), novo);
    TF_DetailGrid5 detail;
    m_dialogs.clear();
    // The answer has to be waiting before the question is asked, as the call does not return
    // without one.
    m_dialogs.queueAnswer(DialogService::No);
    detail.ExcluiRegistro(nullptr, true, 0); // answered No: nothing else happens
    QCOMPARE(m_dialogs.lastText(), question);
    // Back to Portuguese and without dialogs, so that the next row again creates them before it
    // changes the language.
    dispatcher.setActiveLanguage(1);
    LibExit();
}

QTEST_MAIN(TestGlobalObjects)
#include "tst_globalobjects.moc"
