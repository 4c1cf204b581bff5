// The error dialog and the application's error handler against a real database.

#include "FrameworkFixture.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "framework/ApplicationErrorHandler.h"
#include "framework/ServerFunctions.h"
#include "framework/TF_Erro.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QTest>

// Errors go in through ApplicationErrorHandler or straight through F_Erro->Translate(). The
// results are read from F_Erro's memo and technical text and from the dialogs the fixture
// recorded.
class TestErrorDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void constraintViolationIsTranslated_data();
    void constraintViolationIsTranslated();
    void technicalTextIsOneClickAway();
    void unknownMessageComesBackUnchanged();
    void accountingErrorShowsInconsistencies();
    void accountingErrorWithoutInconsistenciesShowsNothing();
    void failingTranslationStillShowsTheError();
    void silentAbortShowsNothing();
    void anythingThrownReachesTheDialog();

private:
    DbError raised(const QString &sql);
    void addPending(int id, const QString &chave);

    FrameworkFixture m_fx;
};

void TestErrorDialog::initTestCase()
{
    TORVA_VERIFY_DB(if (!m_fx.setUp(QStringLiteral("errors"))) return);
}

void TestErrorDialog::cleanupTestCase()
{
    m_fx.tearDown();
}

// Both inconsistency tables are emptied as well, because the accounting tests count on starting
// without rows in them.
void TestErrorDialog::init()
{
    if (!m_fx.db)
        QSKIP("no database");
    TORVA_VERIFY_DB({
        m_fx.resetData();
        m_fx.exec("DELETE FROM torva_fis.inconsistencia_contabilizacao");
        m_fx.exec("DELETE FROM torva_fis.inconsistencia_pendente");
    });
}

// Runs a statement that should fail and returns the error, so that the tests work with the
// backend's own message. If the statement passes, the "no error" result makes the caller's
// comparison fail.
DbError TestErrorDialog::raised(const QString &sql)
{
    try {
        m_fx.exec(sql);
    } catch (const DbError &e) {
        return e;
    }
    return DbError(QStringLiteral("no error"));
}

// The expected texts are the same for each backend, although the raw messages differ. The first
// row reuses the key of warehouse 1, the second leaves the key null.
void TestErrorDialog::constraintViolationIsTranslated_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("shown");
    QTest::newRow("unique") << "INSERT INTO torva_mat.almoxarifado (codigo_almoxarifado, nome)"
                               " VALUES (1, 'de novo')"
                            << "Registro já cadastrado. Verifique os dados informados.";
    QTest::newRow("not null") << "INSERT INTO torva_mat.almoxarifado (codigo_almoxarifado, nome)"
                                 " VALUES (NULL, 'sem código')"
                              << "Campo obrigatório não informado.";
}

void TestErrorDialog::constraintViolationIsTranslated()
{
    QFETCH(QString, sql);
    QFETCH(QString, shown);
    const DbError e = raised(sql);
    ApplicationErrorHandler::handle(e);
    QCOMPARE(F_Erro->Memo1->toPlainText(), shown);
    // The user sees the translated text, while the database's own message is kept beside it
    // unchanged.
    QCOMPARE(F_Erro->sMensagemTecnica, e.message());
    QCOMPARE(m_fx.dialogs.shown().size(), 1);
    QCOMPARE(m_fx.dialogs.shown().first().objectName, QStringLiteral("TF_Erro"));
}

void TestErrorDialog::technicalTextIsOneClickAway()
{
    // Warehouse 2 already exists, so this raises the same duplicate key error as the "unique" row
    // above.
    const DbError e = raised("INSERT INTO torva_mat.almoxarifado (codigo_almoxarifado, nome)"
                             " VALUES (2, 'x')");
    F_Erro->Translate(e);
    // Triggers the menu action directly. The copied text must hold what the user saw first and the
    // raw message after it.
    F_Erro->CopiarInformacoesTecnicas1->trigger();
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral("****** Mensagem Exibida ******\n"
                            "Registro já cadastrado. Verifique os dados informados.\n\n"
                            "****** Mensagem Técnica ******\n")
                 + e.message());
}

void TestErrorDialog::unknownMessageComesBackUnchanged()
{
    // The quote, semicolon and dashes would show any damage done to the text on its way through
    // the translation.
    F_Erro->Translate(std::runtime_error("Linha inativa: 'X'; -- nada"));
    QCOMPARE(F_Erro->Memo1->toPlainText(), QStringLiteral("Linha inativa: 'X'; -- nada"));
}

// Stores one pending inconsistency under the user that UsuarioBanco() returns. The id and the key
// vary, the rest is fixed; parameters carry the date and the accented text to either backend.
void TestErrorDialog::addPending(int id, const QString &chave)
{
    Query q;
    q.setSql("INSERT INTO torva_fis.inconsistencia_pendente (id_inconsistencia_pendente,"
             " codigo_empresa, data, chave, especie, documento, descricao_erro, usuario)"
             " VALUES (:id, 1, :data, :chave, 'NF', '123', :descricao, :usuario)");
    q.setParam("id", id);
    q.setParam("data", QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
    q.setParam("chave", chave);
    q.setParam("descricao", QStringLiteral("Conta contábil não informada"));
    q.setParam("usuario", UsuarioBanco());
    q.execSQL();
}

void TestErrorDialog::accountingErrorShowsInconsistencies()
{
    TORVA_VERIFY_DB({
        addPending(1, "A-1");
        addPending(2, "A-2");
    });
    // F_Erro is shared by the tests and may still hold an earlier text, so the memo is compared
    // with its state before the call, not with an empty one.
    const QString memoBefore = F_Erro->Memo1->toPlainText();
    // CTB_ONLINE in the message is what leads to the inconsistency window instead of the error
    // dialog. The ORA prefix is not needed: the next test sends the bare word.
    ApplicationErrorHandler::handle(std::runtime_error("ORA-20001: CTB_ONLINE falhou"));
    QCOMPARE(m_fx.dialogs.shown().size(), 1);
    QCOMPARE(m_fx.dialogs.shown().first().objectName,
             QStringLiteral("TF_ProcessarContabilizacaoInconsistencia"));
    // The two pending rows added above give the total of 2.
    QCOMPARE(m_fx.dialogs.shown().first().text, QStringLiteral("Total: 2"));
    QCOMPARE(F_Erro->Memo1->toPlainText(), memoBefore); // the raw message is not shown
    // Cleared afterwards.
    QCOMPARE(m_fx.count("torva_fis.inconsistencia_contabilizacao"), 0);
    QCOMPARE(m_fx.count("torva_fis.inconsistencia_pendente"), 0);
}

// init() left both inconsistency tables empty, so there is nothing to list and no window may
// appear, not even the ordinary error dialog.
void TestErrorDialog::accountingErrorWithoutInconsistenciesShowsNothing()
{
    ApplicationErrorHandler::handle(std::runtime_error("CTB_ONLINE"));
    QCOMPARE(m_fx.dialogs.shown().size(), 0);
}

void TestErrorDialog::failingTranslationStillShowsTheError()
{
    // The translation itself fails (here: the dialog is asked for a database that is gone).
    ApplicationErrorHandler::setTranslator([](const std::exception &) {
        throw DbError(QStringLiteral("connection lost"));
    });
    ApplicationErrorHandler::handle(std::runtime_error("original"));
    // Put back before the check, because a failing QCOMPARE leaves the function at once and later
    // tests would then run with the failing translator.
    ApplicationErrorHandler::setTranslator([](const std::exception &e) { F_Erro->Translate(e); });
    // The original error comes first and the translator's own failure after a blank line, so
    // neither is lost.
    QCOMPARE(m_fx.dialogs.lastText(), QStringLiteral("original\n\nconnection lost"));
}

// AbortSilently is for code that has already told the user, or has nothing to tell, so guard()
// must end it without a dialog.
void TestErrorDialog::silentAbortShowsNothing()
{
    ApplicationErrorHandler::guard([] { throw AbortSilently(); });
    QCOMPARE(m_fx.dialogs.shown().size(), 0);
}

void TestErrorDialog::anythingThrownReachesTheDialog()
{
    // A handler that throws something other than a std::exception must not leave the event
    // loop's edge.
    ApplicationErrorHandler::guard([] { throw 42; });
    QCOMPARE(m_fx.dialogs.shown().size(), 1);
    // An int carries no message of its own, so a fixed text takes its place.
    QCOMPARE(F_Erro->Memo1->toPlainText(), QStringLiteral("Erro inesperado."));
}

QTEST_MAIN(TestErrorDialog)
#include "tst_errordialog.moc"
