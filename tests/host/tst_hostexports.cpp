// The exports and the shared data module, linked into this program, against a real database:
// the session hand-off, the language, the window exports with their clock check, the
// after-connect step and LibExit.

#include "FakeDialogService.h"
#include "TestDatabase.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "framework/CompanyFunctions.h"
#include "framework/ServerFunctions.h"
#include "framework/WindowRegistry.h"
#include "host/DataModuleLibrary.h"
#include "host/LanguageDispatcher.h"
#include "host/ServerClockCheck.h"
#include "host/TorvaExports.h"
#include "host/serverobjects/SchemaInstaller.h"

#include <QDialog>
#include <QPointer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

namespace {

struct SessionRow
{
    QString name;
    QString value;
    double order = 0;
};

// Windows the exports open in this test: plain dialogs named after their class.
QPointer<QDialog> lastWindow;

void registerTestWindows()
{
    for (const QString &name : {QStringLiteral("TF_LinhaProducao"),
                                QStringLiteral("TF_ProducaoAutomatizada")}) {
        WindowRegistry::registerWindow(name, [name](QWidget *parent) {
            auto *dialog = new QDialog(parent);
            dialog->setObjectName(name);
            lastWindow = dialog;
            return dialog;
        });
    }
}

} // namespace

class TestHostExports : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void dbSync_takesOverMarkedRowsOnly();
    void dbSync_language_data();
    void dbSync_language();
    void dbSync_secondCallWithoutRowsClearsParams();
    void dbSync_withoutHandleFailsClearly();
    void windowExport_clockCheck_data();
    void windowExport_clockCheck();
    void windowExport_withoutRegisteredWindow();
    void afterConnect_defaultCompany_data();
    void afterConnect_defaultCompany();
    void afterConnect_requiresRolePasswordOnServer();
    void windowExport_modalWidgetThatIsNotADialog();
    void libExit_twice();
    void windowExport_withoutConnectionReportsError();

private:
    void writeRows(const QList<SessionRow> &rows);
    QStringList remainingNames();
    void sync();

    FakeDialogService m_dialogs;
    std::unique_ptr<TestDatabase> m_db;
    QSqlDatabase m_host;
};

void TestHostExports::writeRows(const QList<SessionRow> &rows)
{
    QSqlQuery q(m_host);
    QVERIFY(q.exec("DELETE FROM torva.torva_session"));
    QVERIFY(q.prepare(
        "INSERT INTO torva.torva_session (name, c_value, n_value) VALUES (?, ?, ?)"));
    for (const SessionRow &row : rows) {
        q.addBindValue(row.name);
        q.addBindValue(row.value);
        q.addBindValue(row.order);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }
}

QStringList TestHostExports::remainingNames()
{
    QSqlQuery q(m_host);
    q.exec("SELECT name FROM torva.torva_session ORDER BY name");
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    return names;
}

void TestHostExports::sync()
{
    try {
        DBSync(nullptr, &m_host, nullptr);
    } catch (const DbError &e) {
        QFAIL(qPrintable("DBSync failed: " + e.message() + "\n" + e.statement()));
    }
}

void TestHostExports::initTestCase()
{
    DialogService::install(&m_dialogs);
    qputenv("TORVA_ROLE_PASSWORD", "TESTE0ROLE0PASSWORD");
    m_db = TestDatabase::create(QStringLiteral("exports"), QStringLiteral("Host_Base"));
    if (!m_db)
        return;
    TORVA_VERIFY_DB(SchemaInstaller::install(m_db->database()));
    TORVA_VERIFY_DB(m_host = m_db->openHostConnection(QStringLiteral("host_connection")));
    registerTestWindows();
}

void TestHostExports::init()
{
    m_dialogs.clear();
}

void TestHostExports::cleanup()
{
    ServerClockCheck::setLocalClock({});
}

void TestHostExports::cleanupTestCase()
{
    LibExit();
    m_host = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("host_connection"));
    m_db.reset();
    DialogService::install(nullptr);
}

void TestHostExports::dbSync_takesOverMarkedRowsOnly()
{
    writeRows({{"*BDE*SERVER NAME", "srv01", 3},
               {"*BDE*USER NAME", "ana", 1},
               {"*BDE*LANGUAGE", "1", 2},
               {"*bde*SENHA", "fica", 4},
               {"OUTRA", "fica", 5},
               {"X*BDE*Y", "fica", 6},
               {"*BDE*USER NAME", "repetido", 7},
               {"*BDE*A*BDE*B", "", 8}});
    sync();
    Database *db = DataModule_Library->Database1;
    QCOMPARE(db->params(), QStringList({"USER NAME=ana", "LANGUAGE=1", "SERVER NAME=srv01",
                                        "USER NAME=repetido", "AB="}));
    QCOMPARE(db->param("user name"), QStringLiteral("ana")); // the first line wins
    QVERIFY(db->isAttached());
    QCOMPARE(remainingNames(), QStringList({"*bde*SENHA", "OUTRA", "X*BDE*Y"}));
    // The attached connection is the host's: the library sees what the host wrote.
    QCOMPARE(NomeEmpresa(0), QStringLiteral("<Todas>"));
    TORVA_VERIFY_DB(QVERIFY(DataHoraServidor().isValid()));
}

void TestHostExports::dbSync_language_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("clockText");
    const QString pt =
        QStringLiteral("Data/hora do servidor é muito diferente do computador local.");
    QTest::newRow("English") << "3" << 3
                             << "The server date/time is very different from the local computer.";
    QTest::newRow("Spanish") << "2" << 2
                             << "La fecha/hora del servidor es muy diferente de la del ordenador "
                                "local.";
    QTest::newRow("not a number") << "x" << 1 << pt;
    QTest::newRow("missing") << QString() << 1 << pt;
}

void TestHostExports::dbSync_language()
{
    QFETCH(QString, value);
    QFETCH(int, language);
    QFETCH(QString, clockText);
    QList<SessionRow> rows = {{"*BDE*USER NAME", "ana", 1}};
    if (!value.isNull())
        rows.append({"*BDE*LANGUAGE", value, 2});
    writeRows(rows);
    sync();
    QCOMPARE(DataModule_Library->siLangDispatcher_Main->activeLanguage(), language);
    QCOMPARE(QCoreApplication::translate(
                 "WindowOpener", "Data/hora do servidor é muito diferente do computador local."),
             clockText);
}

void TestHostExports::dbSync_secondCallWithoutRowsClearsParams()
{
    writeRows({{"*BDE*USER NAME", "ana", 1}, {"*BDE*LANGUAGE", "3", 2}});
    sync();
    QCOMPARE(DataModule_Library->Database1->params().size(), 2);
    sync();
    QVERIFY(DataModule_Library->Database1->params().isEmpty());
    QCOMPARE(DataModule_Library->siLangDispatcher_Main->activeLanguage(), 1);
    QVERIFY(DataModule_Library->Database1->isAttached());
}

void TestHostExports::dbSync_withoutHandleFailsClearly()
{
    QVERIFY_THROWS_EXCEPTION(DbError, DBSync(nullptr, nullptr, nullptr));
    QVERIFY(DataModule_Library->Database1->isAttached()); // nothing was undone
}

void TestHostExports::windowExport_clockCheck_data()
{
    QTest::addColumn<bool>("production");
    QTest::addColumn<bool>("modal");
    QTest::addColumn<int>("localMinusServerMinutes");
    QTest::addColumn<bool>("opens");
    QTest::newRow("lines, non-modal ignores clocks") << false << false << 600 << true;
    QTest::newRow("lines, modal, same clock") << false << true << 0 << true;
    QTest::newRow("lines, modal, local 2h59 ahead") << false << true << 179 << true;
    QTest::newRow("lines, modal, local 2h59 behind") << false << true << -179 << true;
    QTest::newRow("lines, modal, local 3h01 ahead") << false << true << 181 << false;
    QTest::newRow("lines, modal, local 3h01 behind") << false << true << -181 << false;
    QTest::newRow("station, modal, same clock") << true << true << 0 << true;
    QTest::newRow("station, modal, a day off") << true << true << 1440 << false;
    QTest::newRow("station, non-modal, a day off") << true << false << 1440 << true;
}

void TestHostExports::windowExport_clockCheck()
{
    QFETCH(bool, production);
    QFETCH(bool, modal);
    QFETCH(int, localMinusServerMinutes);
    QFETCH(bool, opens);
    writeRows({{"*BDE*LANGUAGE", "1", 1}});
    sync();
    ServerClockCheck::setLocalClock([localMinusServerMinutes] {
        return DataHoraServidor().addSecs(localMinusServerMinutes * 60);
    });
    const QString name = production ? QStringLiteral("TF_ProducaoAutomatizada")
                                    : QStringLiteral("TF_LinhaProducao");
    lastWindow = nullptr;
    if (production)
        Ex_F_ProducaoAutomatizada(nullptr, modal ? 1 : 0);
    else
        Ex_F_LinhaProducao(nullptr, modal ? 1 : 0);

    const QStringList warnings = m_dialogs.texts();
    if (!modal) {
        QVERIFY(warnings.isEmpty());
        QVERIFY(lastWindow);
        QCOMPARE(lastWindow->objectName(), name);
        QVERIFY(lastWindow->isVisible());
        delete lastWindow.data();
        return;
    }
    QVERIFY2(!lastWindow, "a modal window is destroyed before the export returns");
    if (opens) {
        QCOMPARE(m_dialogs.shown().size(), 1);
        QCOMPARE(m_dialogs.shown().first().objectName, name);
    } else {
        QCOMPARE(warnings,
                 QStringList{"Data/hora do servidor é muito diferente do computador local."});
        QCOMPARE(m_dialogs.shown().first().icon, DialogService::Icon::Warning);
        QCOMPARE(m_dialogs.shown().first().buttons, int(DialogService::Ok));
    }
}

void TestHostExports::windowExport_withoutRegisteredWindow()
{
    WindowRegistry::unregisterWindow(QStringLiteral("TF_LinhaProducao"));
    Ex_F_LinhaProducao(nullptr, 1);
    registerTestWindows();
    QCOMPARE(m_dialogs.texts(), QStringList{"A janela TF_LinhaProducao não está disponível."});
}

void TestHostExports::afterConnect_defaultCompany_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("company");
    QTest::newRow("12") << "DEFAULT COMPANY=12" << 12;
    QTest::newRow("not a number") << "DEFAULT COMPANY=abc" << 1;
    QTest::newRow("missing") << QString() << 1;
}

void TestHostExports::afterConnect_defaultCompany()
{
    QFETCH(QString, line);
    QFETCH(int, company);
    Database *db = DataModule_Library->Database1;
    db->close();
    QStringList params = m_db->params();
    if (!line.isNull())
        params << line;
    db->setParams(params);
    TORVA_VERIFY_DB(db->open());
    QVERIFY(!db->isAttached());
    TORVA_VERIFY_DB(QCOMPARE(EmpresaAtual().toInt(), company));
    db->close();
}

void TestHostExports::afterConnect_requiresRolePasswordOnServer()
{
    Database *db = DataModule_Library->Database1;
    db->close();
    db->setParams(m_db->params());
    qunsetenv("TORVA_ROLE_PASSWORD");
    const auto restore =
        qScopeGuard([] { qputenv("TORVA_ROLE_PASSWORD", "TESTE0ROLE0PASSWORD"); });
    if (TestDatabase::backend() == Dialect::Kind::SQLite) {
        TORVA_VERIFY_DB(db->open()); // no role on this backend
        db->close();
        return;
    }
    try {
        db->open();
        QFAIL("opened without a role password");
    } catch (const DbError &e) {
        QCOMPARE(e.message(), QStringLiteral("Senha do papel TORVA_USER não configurada."));
    }
    QVERIFY(!db->isOpen());
}

void TestHostExports::windowExport_modalWidgetThatIsNotADialog()
{
    writeRows({{"*BDE*LANGUAGE", "1", 1}});
    sync();
    QPointer<QWidget> window;
    WindowRegistry::registerWindow(QStringLiteral("TF_ProducaoAutomatizada"),
                                   [&window](QWidget *parent) {
                                       auto *w = new QWidget(parent);
                                       window = w;
                                       // The user closes it once it is up.
                                       QTimer::singleShot(50, w, &QWidget::close);
                                       return w;
                                   });
    Ex_F_ProducaoAutomatizada(nullptr, 1);
    registerTestWindows();
    QVERIFY(m_dialogs.texts().isEmpty());
    QVERIFY2(!window, "the window is destroyed once the modal run ends");
}

void TestHostExports::libExit_twice()
{
    writeRows({{"*BDE*LANGUAGE", "3", 1}});
    sync();
    QVERIFY(DataModule_Library);
    LibExit();
    QVERIFY(!DataModule_Library);
    // The translator went with the data module.
    QCOMPARE(QCoreApplication::translate(
                 "WindowOpener", "Data/hora do servidor é muito diferente do computador local."),
             QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
    LibExit();
    QVERIFY(!DataModule_Library);
    QCOMPARE(remainingNames(), QStringList());
}

void TestHostExports::windowExport_withoutConnectionReportsError()
{
    // After LibExit a call makes the objects again; without DBSync there is no connection to
    // read the server clock from: an error box, no window, no crash.
    lastWindow = nullptr;
    Ex_F_LinhaProducao(nullptr, 1);
    QVERIFY(!lastWindow);
    QCOMPARE(m_dialogs.shown().size(), 1);
    QCOMPARE(m_dialogs.shown().first().icon, DialogService::Icon::Error);
    QVERIFY(DataModule_Library);
}

QTEST_MAIN(TestHostExports)
#include "tst_hostexports.moc"
