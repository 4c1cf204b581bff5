// The list and detail windows over a real database of each backend, through the warehouse
// pair written on the framework.

#include "FrameworkFixture.h"
#include "ModalDriver.h"
#include "WarehouseWindows.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/QueryModel.h"
#include "db/StatementTrace.h"
#include "framework/TF_Erro.h"
#include "framework/filter/TF_FiltroGlobal2.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

// Tests that open a detail or filter window keep one order: hand m_modal a callback, then click
// the command that runs the window. The click comes back once the callback has closed it, so a
// callback must always end by closing, and timedOut() tells when that went wrong. Message boxes
// are answered from m_fx.dialogs, whose answers must be queued before the click that asks. A
// failing QVERIFY inside a callback leaves the callback, not the test.
class TestFormFramework : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void commandsFollowPermissionsAndRows_data();
    void commandsFollowPermissionsAndRows();
    void hiddenCommandIsLeftAlone();
    void insertThroughDetail();
    void alterThroughDetail();
    void deleteThroughDetail_data();
    void deleteThroughDetail();
    void viewThroughDetailSavesNothing();
    void failedSaveRollsBackAndShowsTranslatedError();
    void validationStopsSaveQuietly();
    void closingAsksBeforeLosingChanges_data();
    void closingAsksBeforeLosingChanges();
    void untouchedNewRecordStillCountsAsChanged();
    void userWithoutUpdateGetsReadOnlyWindow();
    void gridShowsLookupTextsAndFlags();
    void sortByTitleClick();
    void focusedColumnSortTogglesDirection();
    void enterMovesToNextControl();
    void filterRoundTripKeepsCriteria();
    void filterRefusesInvalidCriteria_data();
    void filterRefusesInvalidCriteria();
    void filterValueNeverChangesStatement_data();
    void filterValueNeverChangesStatement();
    void filterKeepsSortPart();
    void filterCheckFetchesNothing();
    void filterFailingOpenRestoresList();

private:
    // The list window shown, its query open.
    std::unique_ptr<TF_Almoxarifado> openList();
    QStringList names(Query &q);
    void runFilter(TF_Almoxarifado &list, const QList<Criterio> &criteria, bool ok = true);

    FrameworkFixture m_fx;
    ModalDriver m_modal;
};

void TestFormFramework::initTestCase()
{
    TORVA_VERIFY_DB(if (!m_fx.setUp(QStringLiteral("forms"))) return);
}

void TestFormFramework::cleanupTestCase()
{
    m_fx.tearDown();
}

// Restores the three warehouses that the tests name and count: 1 "Central", 2 "Expedição" and 3
// "Almox. Sul".
void TestFormFramework::init()
{
    if (!m_fx.db)
        QSKIP("no database");
    TORVA_VERIFY_DB(m_fx.resetData());
}

// Showing the window is what opens MainTable, so a test that needs other permissions or rows must
// set them first. The caller owns the window.
std::unique_ptr<TF_Almoxarifado> TestFormFramework::openList()
{
    auto list = std::make_unique<TF_Almoxarifado>();
    list->show();
    return list;
}

// Reads the column cell by cell in dataset order, without stepping the current record, so the
// result shows both which rows came back and how they are sorted.
QStringList TestFormFramework::names(Query &q)
{
    QStringList out;
    const int column = q.fieldByName("nome").index();
    for (int row = 0; row < q.recordCount(); ++row)
        out << q.cell(row, column).toString();
    return out;
}

// The permission flags are negative: 1 forbids, 0 allows and null counts as allowed. An empty
// table switches off change, delete and print whatever the flags say, so "empty, no insert" leaves
// none of the four commands.
void TestFormFramework::commandsFollowPermissionsAndRows_data()
{
    QTest::addColumn<QVariant>("noInsert");
    QTest::addColumn<QVariant>("noDelete");
    QTest::addColumn<bool>("empty");
    QTest::addColumn<bool>("novo");
    QTest::addColumn<bool>("altera");
    QTest::addColumn<bool>("exclui");
    QTest::addColumn<bool>("imprime");
    const QVariant no(0), yes(1), null;
    QTest::newRow("all allowed") << no << no << false << true << true << true << true;
    QTest::newRow("no insert") << yes << no << false << false << true << true << true;
    QTest::newRow("no delete") << no << yes << false << true << true << false << true;
    QTest::newRow("null counts as allowed") << null << null << false << true << true << true
                                            << true;
    QTest::newRow("empty table") << no << no << true << true << false << false << false;
    QTest::newRow("empty, no insert") << yes << no << true << false << false << false << false;
}

void TestFormFramework::commandsFollowPermissionsAndRows()
{
    QFETCH(QVariant, noInsert);
    QFETCH(QVariant, noDelete);
    QFETCH(bool, empty);
    QFETCH(bool, novo);
    QFETCH(bool, altera);
    QFETCH(bool, exclui);
    QFETCH(bool, imprime);
    // Set before openList(), since the window works out its commands when it opens. The middle
    // argument, the no-update flag, stays 0 here and has a test of its own.
    TORVA_VERIFY_DB({
        m_fx.setPermissions(noInsert, 0, noDelete);
        if (empty)
            m_fx.exec("DELETE FROM torva_mat.almoxarifado");
    });
    auto list = openList();
    QVERIFY(list->MainTable->isActive());
    QCOMPARE(list->B_Novo->isEnabled(), novo);
    QCOMPARE(list->B_Altera->isEnabled(), altera);
    QCOMPARE(list->B_Exclui->isEnabled(), exclui);
    QCOMPARE(list->B_Print->isEnabled(), imprime);
    // The menu items must agree with their buttons.
    QCOMPARE(list->Novo1->isEnabled(), novo);
    QCOMPARE(list->Altera1->isEnabled(), altera);
    QCOMPARE(list->Exclui1->isEnabled(), exclui);
    QCOMPARE(list->Imprime1->isEnabled(), imprime);
}

void TestFormFramework::hiddenCommandIsLeftAlone()
{
    TF_Almoxarifado list;
    // Hidden and disabled before the first show. With rows present and deleting allowed, opening
    // would normally enable this button, so finding it still disabled proves it was passed over,
    // and B_Altera being enabled proves the others were not.
    list.B_Exclui->setVisible(false);
    list.B_Exclui->setEnabled(false);
    list.show();
    QVERIFY(list.MainTable->recordCount() > 0);
    QVERIFY(!list.B_Exclui->isEnabled());
    QVERIFY(list.B_Altera->isEnabled());
}

void TestFormFramework::insertThroughDetail()
{
    auto list = openList();
    // The cast is checked because this is the first test to meet the detail window; a different
    // modal window would fail here and not further on.
    m_modal.whenModal([](QWidget *w) {
        auto *d = qobject_cast<TF_AlmoxarifadoDetalhe *>(w);
        QVERIFY(d);
        QVERIFY(d->chkAtivo->isChecked()); // the after-insert default
        typeText(d->edtCodigo, "10");
        typeText(d->edtNome, "Câmara fria");
        // Picks the second company, stored as 2. Qt does not send activated() for
        // setCurrentIndex(), so it is sent by hand as if the user had chosen.
        d->cbEmpresa->setCurrentIndex(1);
        emit d->cbEmpresa->activated(1);
        // Unticks the default, so the 0 read from the table below can come only from this click.
        d->chkAtivo->click();
        d->B_Grava->click();
    });
    // Runs the callback above before it returns; what follows sees the window already closed.
    list->B_Novo->click();
    QVERIFY(!m_modal.timedOut());
    QVERIFY(!list->detalhe->isVisible());
    QCOMPARE(m_fx.dialogs.shown().size(), 0);
    // Asks the table itself, not the grid, which would show the typed values even if nothing had
    // been written.
    TORVA_VERIFY_DB({
        QCOMPARE(m_fx.scalar("SELECT nome FROM torva_mat.almoxarifado"
                             " WHERE codigo_almoxarifado = 10").toString(),
                 QStringLiteral("Câmara fria"));
        QCOMPARE(m_fx.scalar("SELECT codigo_empresa FROM torva_mat.almoxarifado"
                             " WHERE codigo_almoxarifado = 10").toInt(), 2);
        QCOMPARE(m_fx.scalar("SELECT ativo FROM torva_mat.almoxarifado"
                             " WHERE codigo_almoxarifado = 10").toInt(), 0);
    });
    // After a save the dataset must be back to browsing, with no change waiting and no transaction
    // open. The three warehouses plus the new one make 4.
    QCOMPARE(list->MainTable->state(), Query::State::Browse);
    QCOMPARE(list->MainTable->pendingCount(), 0);
    QVERIFY(!list->MainTable->database()->inTransaction());
    QCOMPARE(list->MainTable->recordCount(), 4);
}

void TestFormFramework::alterThroughDetail()
{
    auto list = openList();
    // Choosing a grid cell must move the dataset too. Record numbers start at 0, so 1 is the
    // second row, "Expedição".
    list->grdAlmoxarifado->setCurrentIndex(list->GridModel->index(1, 1));
    QCOMPARE(list->MainTable->recNo(), 1);
    m_modal.whenModal([](QWidget *w) {
        auto *d = static_cast<TF_AlmoxarifadoDetalhe *>(w);
        QCOMPARE(d->edtNome->text(), QStringLiteral("Expedição"));
        // Selected first so that typing replaces the name instead of adding to it.
        d->edtNome->selectAll();
        typeText(d->edtNome, "Expedição 2");
        d->B_Grava->click();
    });
    list->B_Altera->click();
    QVERIFY(!m_modal.timedOut());
    TORVA_VERIFY_DB(QCOMPARE(m_fx.scalar("SELECT nome FROM torva_mat.almoxarifado"
                                         " WHERE codigo_almoxarifado = 2").toString(),
                             QStringLiteral("Expedição 2")));
    // Still 3 rows: the save changed the record and did not add one.
    QCOMPARE(m_fx.count("torva_mat.almoxarifado"), 3);
}

void TestFormFramework::deleteThroughDetail_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("rowsLeft");
    QTest::newRow("yes deletes") << int(DialogService::Yes) << 2;
    QTest::newRow("no keeps") << int(DialogService::No) << 3;
}

// The driver is not armed here, because the one question comes as a message box answered from the
// queue. Either answer must leave nothing pending and no transaction open.
void TestFormFramework::deleteThroughDetail()
{
    QFETCH(int, answer);
    QFETCH(int, rowsLeft);
    auto list = openList();
    m_fx.dialogs.queueAnswer(answer);
    list->B_Exclui->click();
    QCOMPARE(m_fx.dialogs.lastText(), QStringLiteral("Deseja excluir registro?"));
    QCOMPARE(m_fx.count("torva_mat.almoxarifado"), rowsLeft);
    QCOMPARE(list->MainTable->recordCount(), rowsLeft);
    QCOMPARE(list->MainTable->pendingCount(), 0);
    QVERIFY(!list->MainTable->database()->inTransaction());
}

void TestFormFramework::viewThroughDetailSavesNothing()
{
    auto list = openList();
    // The record is looked at with its saving commands off, and leaving must not ask about
    // changes.
    m_modal.whenModal([](QWidget *w) {
        auto *d = static_cast<TF_AlmoxarifadoDetalhe *>(w);
        QVERIFY(!d->B_Grava->isEnabled());
        QVERIFY(!d->B_Novo->isEnabled());
        QVERIFY(!d->Grava1->isEnabled());
        QCOMPARE(d->edtNome->text(), QStringLiteral("Central"));
        d->B_Sair->click();
    });
    list->detalhe->ConsultaRegistro(list->MainTable);
    QVERIFY(!m_modal.timedOut());
    QCOMPARE(list->MainTable->state(), Query::State::Browse);
    // The same window object serves the later openings, so the commands locked for viewing must be
    // given back when it closes.
    QVERIFY(list->detalhe->B_Grava->isEnabled());
    QVERIFY(list->detalhe->Novo1->isEnabled());
    QCOMPARE(m_fx.dialogs.shown().size(), 0);
}

void TestFormFramework::failedSaveRollsBackAndShowsTranslatedError()
{
    auto list = openList();
    // The starting values are the opposite of what is expected, so a callback that never ran
    // cannot pass for a success.
    bool stayedOpen = false;
    Query::State stateAfter = Query::State::Inactive;
    bool transactionAfter = true;
    m_modal.whenModal([&](QWidget *w) {
        auto *d = static_cast<TF_AlmoxarifadoDetalhe *>(w);
        typeText(d->edtCodigo, "1"); // the key of "Central"
        typeText(d->edtNome, "Duplicado");
        // Code 1 is taken, so the database refuses the insert. The window's state is noted right
        // after this click, because closing it changes all of it.
        d->B_Grava->click();
        stayedOpen = d->isVisible();
        stateAfter = d->MainTable->state();
        transactionAfter = d->MainTable->database()->inTransaction();
        m_fx.dialogs.queueAnswer(DialogService::No); // discard when closing
        d->B_Sair->click();
    });
    list->B_Novo->click();
    QVERIFY(!m_modal.timedOut());
    QVERIFY(stayedOpen);
    // The typed record is still there in Edit state, so the key can be corrected and saved again,
    // while the failed transaction is already over.
    QCOMPARE(stateAfter, Query::State::Edit);
    QVERIFY(!transactionAfter);
    QCOMPARE(F_Erro->Memo1->toPlainText(),
             QStringLiteral("Registro já cadastrado. Verifique os dados informados."));
    QVERIFY(!F_Erro->sMensagemTecnica.isEmpty());
    // The first dialog is the error; the question asked on closing comes after it.
    QCOMPARE(m_fx.dialogs.shown().first().objectName, QStringLiteral("TF_Erro"));
    // Discarding leaves no trace of the record in the table, in the list or among the pending
    // changes.
    QCOMPARE(m_fx.count("torva_mat.almoxarifado"), 3);
    QCOMPARE(list->MainTable->recordCount(), 3);
    QCOMPARE(list->MainTable->pendingCount(), 0);
}

void TestFormFramework::validationStopsSaveQuietly()
{
    auto list = openList();
    bool stayedOpen = false;
    m_modal.whenModal([&](QWidget *w) {
        auto *d = static_cast<TF_AlmoxarifadoDetalhe *>(w);
        // Leaves the name empty, which the list's beforePost refuses before any statement is sent.
        typeText(d->edtCodigo, "20");
        d->B_Grava->click();
        stayedOpen = d->isVisible();
        // Queued after the save attempt, so that the answer is there for the closing question and
        // not for the validation's box.
        m_fx.dialogs.queueAnswer(DialogService::No);
        d->B_Sair->click();
    });
    list->B_Novo->click();
    QVERIFY(stayedOpen);
    // Only the validation's own box; the silent abort shows nothing more.
    QCOMPARE(m_fx.dialogs.texts().first(), QStringLiteral("Informe o nome do almoxarifado."));
    QVERIFY(!m_fx.dialogs.texts().contains(QStringLiteral("aborted")));
    QCOMPARE(m_fx.count("torva_mat.almoxarifado"), 3);
}

// Cancel and No both leave "Central" in the table, and differ in whether the window stays open
// after the question.
void TestFormFramework::closingAsksBeforeLosingChanges_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("staysOpen");
    QTest::addColumn<QString>("stored");
    QTest::newRow("cancel keeps the window") << int(DialogService::Cancel) << true
                                             << QStringLiteral("Central");
    QTest::newRow("no discards") << int(DialogService::No) << false << QStringLiteral("Central");
    QTest::newRow("yes saves") << int(DialogService::Yes) << false << QStringLiteral("Centro");
}

void TestFormFramework::closingAsksBeforeLosingChanges()
{
    QFETCH(int, answer);
    QFETCH(bool, staysOpen);
    QFETCH(QString, stored);
    auto list = openList();
    bool open = false;
    QString textAfter;
    m_modal.whenModal([&](QWidget *w) {
        auto *d = static_cast<TF_AlmoxarifadoDetalhe *>(w);
        d->edtNome->selectAll();
        typeText(d->edtNome, "Centro");
        m_fx.dialogs.queueAnswer(answer);
        d->B_Sair->click();
        // Read straight after the first attempt to close, before the second one below changes it.
        open = d->isVisible();
        textAfter = d->edtNome->text();
        // The Cancel answer keeps the window open, so it is closed a second time with No;
        // otherwise the modal run would never end.
        if (open) {
            m_fx.dialogs.queueAnswer(DialogService::No);
            d->B_Sair->click();
        }
    });
    list->B_Altera->click();
    QVERIFY(!m_modal.timedOut());
    QCOMPARE(m_fx.dialogs.texts().first(),
             QStringLiteral("Dados alterados. Deseja gravar o registro?"));
    QCOMPARE(open, staysOpen);
    // A cancelled closing must not lose what was typed.
    if (staysOpen)
        QCOMPARE(textAfter, QStringLiteral("Centro"));
    TORVA_VERIFY_DB(QCOMPARE(m_fx.scalar("SELECT nome FROM torva_mat.almoxarifado"
                                         " WHERE codigo_almoxarifado = 1").toString(),
                             stored));
    // Holds for all three answers, since the Cancel case ends with the second closing. The list's
    // own row must agree with the table: "Centro" after Yes, "Central" otherwise.
    QCOMPARE(list->MainTable->state(), Query::State::Browse);
    QCOMPARE(list->MainTable->fieldByName("nome").asString(), stored);
}

// Nothing is typed: a new record alone, with its ativo default, is enough for the question.
// Answering No takes it out of the list again, back to 3 rows.
void TestFormFramework::untouchedNewRecordStillCountsAsChanged()
{
    auto list = openList();
    m_modal.whenModal([&](QWidget *w) {
        m_fx.dialogs.queueAnswer(DialogService::No);
        static_cast<TF_DetailGrid5 *>(w)->B_Sair->click();
    });
    list->B_Novo->click();
    QCOMPARE(m_fx.dialogs.texts(),
             QStringList{QStringLiteral("Dados alterados. Deseja gravar o registro?")});
    QCOMPARE(list->MainTable->recordCount(), 3);
}

void TestFormFramework::userWithoutUpdateGetsReadOnlyWindow()
{
    // The middle argument forbids updates, while inserting and deleting stay allowed.
    TORVA_VERIFY_DB(m_fx.setPermissions(0, 1, 0));
    auto list = openList();
    QVERIFY(list->B_Altera->isEnabled()); // no-update does not disable "&Altera"
    TF_AlmoxarifadoDetalhe *d = list->detalhe;
    // Used for two openings in a row, to show that the second one is locked just like the first.
    // It captures the list's own detail window and ignores the widget it is given.
    const auto readOnlyOpening = [&](QWidget *) {
        QVERIFY(!d->B_Grava->isEnabled());
        QVERIFY(!d->B_Novo->isEnabled());
        QVERIFY(!d->Grava1->isEnabled());
        QVERIFY(!d->Novo1->isEnabled());
        QVERIFY(!d->Adiciona1->isEnabled());
        QVERIFY(d->B_Sair->isEnabled());
        QVERIFY(d->Sair1->isEnabled());
        // Typing into the locked window must change nothing: no question on leaving, and "Central"
        // still in the dataset and in the table.
        d->edtNome->selectAll();
        typeText(d->edtNome, "Mudou");
        d->B_Sair->click();
    };
    m_modal.whenModal(readOnlyOpening);
    list->B_Altera->click();
    m_modal.whenModal(readOnlyOpening);
    list->B_Altera->click();
    QVERIFY(!m_modal.timedOut());
    QCOMPARE(m_fx.dialogs.shown().size(), 0); // closing asked nothing
    QCOMPARE(list->MainTable->state(), Query::State::Browse);
    QCOMPARE(list->MainTable->fieldByName("nome").asString(), QStringLiteral("Central"));
    // Each read-only opening puts the show handler back before showing and holds it aside
    // again when it locks.
    QCOMPARE(d->showCount, 2);

    // The same user may insert: the new-record window has its commands back.
    bool novo = false, grava = false;
    // The flags are noted inside the callback, because they describe the window while it is open
    // for a new record.
    m_modal.whenModal([&](QWidget *) {
        novo = d->B_Novo->isEnabled();
        grava = d->B_Grava->isEnabled() && d->Grava1->isEnabled();
        d->close();
    });
    list->B_Novo->click();
    QVERIFY(novo);
    QVERIFY(grava);
    // Two read-only openings and one for a new record: 2 + 1 runs of the handler.
    QCOMPARE(d->showCount, 3);
    TORVA_VERIFY_DB(QCOMPARE(m_fx.scalar("SELECT nome FROM torva_mat.almoxarifado"
                                         " WHERE codigo_almoxarifado = 1").toString(),
                             QStringLiteral("Central")));
}

void TestFormFramework::gridShowsLookupTextsAndFlags()
{
    auto list = openList();
    // Rows and columns count from 0, so this is the third warehouse and the codigo_empresa column.
    const QModelIndex company = list->GridModel->index(2, 2); // "Almox. Sul", company 2
    auto *delegate = list->grdAlmoxarifado->itemDelegateForColumn(2);
    // The model still holds the code 2; it is the column's delegate that turns it into the name,
    // so the delegate is asked directly.
    QCOMPARE(static_cast<QStyledItemDelegate *>(delegate)->displayText(company.data(), QLocale()),
             QStringLiteral("Filial Sul"));
}

void TestFormFramework::sortByTitleClick()
{
    auto list = openList();
    const int nome = list->MainTable->fieldByName("nome").index();
    // Sends the header's signal instead of a mouse click, so no pixel position is needed.
    emit list->grdAlmoxarifado->horizontalHeader()->sectionClicked(nome);
    QCOMPARE(names(*list->MainTable),
             (QStringList{"Almox. Sul", "Central", "Expedição"}));
    // The sort marker stays and the line after it is replaced, so repeated sorting does not pile
    // up ORDER BY lines. The column is quoted under the name the dataset reports.
    const QStringList sql = list->MainTable->sql();
    QCOMPARE(sql.mid(sql.size() - 2),
             (QStringList{"/* Clausula ORDER BY */",
                          "ORDER BY \"" + list->MainTable->field(nome).name() + "\""}));
    QCOMPARE(sql.count("/* Clausula WHERE */"), 1);
    // A failing reopen (no ORDER BY may follow the LIMIT) keeps the new sort text and reaches
    // the error dialog.
    TORVA_VERIFY_DB({
        list->MainTable->setSql(QStringList{"SELECT a.codigo_almoxarifado, a.nome",
                                            "FROM torva_mat.almoxarifado a",
                                            "/* Clausula WHERE */", "LIMIT 5"});
        list->MainTable->open();
    });
    // Forgets earlier dialogs so that the count below covers the failing sort alone.
    m_fx.dialogs.clear();
    // Taken before the click, while the query is still open.
    const QString campo = list->MainTable->field(1).name();
    emit list->grdAlmoxarifado->horizontalHeader()->sectionClicked(1);
    QCOMPARE(m_fx.dialogs.shown().size(), 1);
    // This statement has no sort marker, so the ORDER BY goes to the very end, after LIMIT 5,
    // where neither backend accepts it.
    QCOMPARE(list->MainTable->sql().last(), "ORDER BY \"" + campo + "\"");
    TORVA_VERIFY_DB(m_fx.exec("SELECT 1")); // still usable
}

void TestFormFramework::focusedColumnSortTogglesDirection()
{
    auto list = openList();
    list->grdAlmoxarifado->setCurrentIndex(list->GridModel->index(0, 1)); // "nome"
    // Sorts by the column of the current cell, where a title click names its column. The first
    // call sorts upwards, and a second one on the same column turns to DESC.
    list->CliqueTituloCxGrid(list->grdAlmoxarifado);
    QVERIFY(list->MainTable->sql().last().endsWith("\" ASC"));
    QCOMPARE(names(*list->MainTable).first(), QStringLiteral("Almox. Sul"));
    // Chosen again because the sort reopened the query and the current cell may not have outlived
    // that.
    list->grdAlmoxarifado->setCurrentIndex(list->GridModel->index(0, 1));
    list->CliqueTituloCxGrid(list->grdAlmoxarifado);
    QVERIFY(list->MainTable->sql().last().endsWith("\" DESC"));
    QCOMPARE(names(*list->MainTable).first(), QStringLiteral("Expedição"));
}

void TestFormFramework::enterMovesToNextControl()
{
    auto list = openList();
    QWidget *afterEnter = nullptr;
    m_modal.whenModal([&](QWidget *w) {
        auto *d = static_cast<TF_AlmoxarifadoDetalhe *>(w);
        // Keyboard focus settles in an active window, so without this focusWidget() might not give
        // the control being tested.
        d->activateWindow();
        d->edtCodigo->setFocus();
        QTest::keyClick(d->edtCodigo, Qt::Key_Return);
        // Read before closing, while the focus is still inside the window.
        afterEnter = QApplication::focusWidget();
        m_fx.dialogs.queueAnswer(DialogService::No);
        d->B_Sair->click();
    });
    list->B_Altera->click();
    QCOMPARE(afterEnter, static_cast<QWidget *>(list->detalhe->edtNome));
}

// Replaces whatever criteria the dialog starts with by the given ones and accepts. With ok false,
// a dialog that stays open after the refusal is cancelled, so that the modal run can end.
void TestFormFramework::runFilter(TF_Almoxarifado &list, const QList<Criterio> &criteria,
                                  bool ok)
{
    m_modal.whenModal([&, ok](QWidget *w) {
        auto *f = qobject_cast<TF_FiltroGlobal2 *>(w);
        QVERIFY(f);
        // Removes row 0 until none is left, as the later rows move up each time.
        while (f->grid()->rowCount() > 0)
            f->removeCriterio(0);
        for (const Criterio &c : criteria)
            f->adicionaCriterio(c);
        f->B_OK->click();
        if (!ok && f->isVisible())
            f->B_Cancela->click();
    });
    list.B_Filtro->click();
    QVERIFY(!m_modal.timedOut());
}

void TestFormFramework::filterRoundTripKeepsCriteria()
{
    auto list = openList();
    runFilter(*list, {{"E", "nome", "CONTENDO", "x", ""}, {"OU", "codigo_almoxarifado", "IGUAL",
                                                           "3", ""}});
    // "Expedição" and "Almox. Sul" both hold an x, and the second is also code 3. "Central" meets
    // neither criterion and drops out.
    QCOMPARE(names(*list->MainTable), (QStringList{"Expedição", "Almox. Sul"}));
    // The accepted criteria are kept one row each, for the next use of the dialog.
    QCOMPARE(list->Q_Criterio_Filtro2->recordCount(), 2);

    // The next use starts from the saved criteria; cancelling changes nothing.
    QList<Criterio> seen;
    m_modal.whenModal([&](QWidget *w) {
        auto *f = static_cast<TF_FiltroGlobal2 *>(w);
        seen = f->criterios();
        // Added and then cancelled: the saved criteria must still be 2 afterwards, not 3, and the
        // statement must stay as it was.
        f->adicionaCriterio({"E", "nome", "NULO", "", ""});
        f->B_Cancela->click();
    });
    const QStringList sqlBefore = list->MainTable->sql();
    list->B_Filtro->click();
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen.at(1).campo, QStringLiteral("codigo_almoxarifado"));
    QCOMPARE(seen.at(1).valor1, QStringLiteral("3"));
    QCOMPARE(list->MainTable->sql(), sqlBefore);
    QCOMPARE(list->Q_Criterio_Filtro2->recordCount(), 2);

    // No criteria removes the filter.
    runFilter(*list, {});
    QCOMPARE(list->MainTable->recordCount(), 3);
    QCOMPARE(list->Q_Criterio_Filtro2->recordCount(), 0);

    // Closing the window forgets the criteria.
    runFilter(*list, {{"E", "nome", "IGUAL", "Central", ""}});
    list->close();
    // The query holding the criteria is closed, so a window opened again starts without a filter.
    QVERIFY(!list->Q_Criterio_Filtro2->isActive());
}

// Values are checked against the field's type: a number field takes neither plain text nor a list
// with one bad item, as in 1,x. The last row puts SQL into the field name itself.
void TestFormFramework::filterRefusesInvalidCriteria_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("operador");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("message");
    const QString invalid = QStringLiteral("Erro no Critério de Seleção!");
    QTest::newRow("number field, text value") << "codigo_almoxarifado" << "MAIOR" << "abc"
                                              << invalid;
    QTest::newRow("number field, injection") << "codigo_almoxarifado" << "IGUAL" << "1 OR 1=1"
                                             << invalid;
    QTest::newRow("number list with text") << "codigo_almoxarifado" << "DENTRO" << "1,x"
                                           << invalid;
    QTest::newRow("unknown field") << "nome\" OR 1=1 --" << "IGUAL" << "x" << invalid;
}

void TestFormFramework::filterRefusesInvalidCriteria()
{
    QFETCH(QString, campo);
    QFETCH(QString, operador);
    QFETCH(QString, valor);
    QFETCH(QString, message);
    auto list = openList();
    // Kept to prove that a refused filter leaves the list's statement untouched.
    const QStringList sqlBefore = list->MainTable->sql();
    m_modal.whenModal([&](QWidget *w) {
        auto *f = static_cast<TF_FiltroGlobal2 *>(w);
        f->adicionaCriterio({"E", campo, operador, valor, ""});
        // A field name not in the list cannot be chosen; force it as typed text.
        auto *combo = static_cast<QComboBox *>(f->grid()->cellWidget(0, 1));
        combo->setEditable(true);
        combo->setCurrentText(campo);
        f->B_OK->click();
        QVERIFY(f->isVisible()); // refused: the dialog stays
        f->B_Cancela->click();
    });
    list->B_Filtro->click();
    QVERIFY(!m_modal.timedOut());
    QCOMPARE(m_fx.dialogs.lastText(), message);
    QCOMPARE(list->MainTable->sql(), sqlBefore);
    QCOMPARE(list->MainTable->recordCount(), 3);
    QCOMPARE(list->Q_Criterio_Filtro2->recordCount(), 0);
}

// Each value carries a piece of SQL that would change the statement if pasted into it. As a plain
// value it matches no warehouse: ' OR 1=1 -- must give 0 rows, where working SQL would give all 3.
void TestFormFramework::filterValueNeverChangesStatement_data()
{
    QTest::addColumn<QString>("operador");
    QTest::addColumn<QString>("valor");
    QTest::newRow("quote") << "IGUAL" << "O'Brien";
    QTest::newRow("or 1=1") << "IGUAL" << "' OR 1=1 --";
    QTest::newRow("semicolon") << "CONTENDO" << "x'; DELETE FROM torva_mat.almoxarifado; --";
    QTest::newRow("comment") << "INICIADO" << "*/ OR 1=1 /*";
    // DENTRO splits its value at the comma, so this is two items, and the first one is a' with its
    // quote. The test later stores that item as a name.
    QTest::newRow("list") << "DENTRO" << "a','b') OR ('1'='1";
}

void TestFormFramework::filterValueNeverChangesStatement()
{
    QFETCH(QString, operador);
    QFETCH(QString, valor);
    auto list = openList();
    runFilter(*list, {{"E", "nome", operador, valor, ""}});
    // The odd text is no error: it is accepted, finds nothing, and all three rows are still in the
    // table.
    QCOMPARE(m_fx.dialogs.shown().size(), 0);
    QCOMPARE(list->MainTable->recordCount(), 0);
    QCOMPARE(m_fx.count("torva_mat.almoxarifado"), 3);
    // The value is found when it is really there.
    TORVA_VERIFY_DB({
        Query q;
        q.setSql("UPDATE torva_mat.almoxarifado SET nome = :nome WHERE codigo_almoxarifado = 2");
        q.setParam("nome", operador == "DENTRO" ? QStringLiteral("a'") : valor);
        q.execSQL();
    });
    // Warehouse 2 now bears the value as its name. Finding exactly that row shows that the text
    // reaches the database whole, and is not just stripped or refused.
    runFilter(*list, {{"E", "nome", operador, valor, ""}});
    QCOMPARE(list->MainTable->recordCount(), 1);
}

void TestFormFramework::filterKeepsSortPart()
{
    auto list = openList();
    const int nome = list->MainTable->fieldByName("nome").index();
    emit list->grdAlmoxarifado->horizontalHeader()->sectionClicked(nome);
    // Codes 1 and 2 pass and 3 drops out. The filter must go in ahead of the sort chosen before
    // it, leaving ORDER BY as the last line.
    runFilter(*list, {{"E", "codigo_almoxarifado", "MENOR IGUAL", "2", ""}});
    QCOMPARE(names(*list->MainTable), (QStringList{"Central", "Expedição"}));
    QVERIFY(list->MainTable->sql().last().startsWith("ORDER BY"));
    emit list->grdAlmoxarifado->horizontalHeader()->sectionClicked(
        list->MainTable->fieldByName("codigo_almoxarifado").index());
    QCOMPARE(list->MainTable->recordCount(), 2); // sorting keeps the filter
}

void TestFormFramework::filterCheckFetchesNothing()
{
    // OR-joined criteria: the check's always-false term must hold for every branch.
    auto list = openList();
    QStringList checks;
    // Collects the statements that carry the always-false term and concern the warehouses, which
    // picks the check out of all that the dialog runs.
    StatementTrace::install([&checks](const TracedStatement &s) {
        if (s.text.contains(QStringLiteral("1 = 0")) && s.text.contains(QStringLiteral("almox")))
            checks << s.text;
    });
    runFilter(*list, {{"E", "nome", "CONTENDO", "x", ""},
                      {"OU", "codigo_almoxarifado", "IGUAL", "3", ""}});
    // Removed before the test ends, because the callback writes into the local list checks.
    StatementTrace::install({});
    QCOMPARE(names(*list->MainTable), (QStringList{"Expedição", "Almox. Sul"}));
    // One accepted dialog makes one check. It is run again below to count its rows: AND binds
    // tighter than OR, so A OR B AND 1 = 0 without brackets would still return the names holding
    // an x.
    QCOMPARE(checks.size(), 1);
    TORVA_VERIFY_DB({
        Query check;
        check.setSql(checks.first());
        check.open();
        QCOMPARE(check.recordCount(), 0);
    });
}

// Each backend needs its own way to fail on a row's value. PostgreSQL cannot cast 'x' to a number,
// and SQLite's abs() overflows on the smallest 64-bit integer, which is written as a subtraction
// because its positive half is out of range.
void TestFormFramework::filterFailingOpenRestoresList()
{
    // A column that fails on warehouse 3's row only, which the list's own condition leaves out:
    // the check (no rows) passes, the real open of a filter that takes row 3 fails.
    const QString falha = TestDatabase::backend() == Dialect::Kind::PostgreSQL
        ? QStringLiteral("CAST(CASE WHEN a.codigo_almoxarifado = 3 THEN 'x' ELSE '1' END"
                         " AS INTEGER) AS teste")
        : QStringLiteral("abs(CASE WHEN a.codigo_almoxarifado = 3"
                         " THEN -9223372036854775807 - 1 ELSE 1 END) AS teste");
    auto list = openList();
    // The condition sits right after the WHERE marker, where the dialog's own filter takes its
    // place. That is how code 3, left out at first, comes back into the result.
    const QStringList antes{QStringLiteral("SELECT a.codigo_almoxarifado, a.nome, ") + falha,
                            QStringLiteral("FROM torva_mat.almoxarifado a"),
                            QStringLiteral("/* Clausula WHERE */"),
                            QStringLiteral("WHERE a.codigo_almoxarifado <> 3"),
                            QStringLiteral("/* Clausula ORDER BY */"),
                            QStringLiteral("ORDER BY a.codigo_almoxarifado")};
    TORVA_VERIFY_DB({
        list->MainTable->setSql(antes);
        list->MainTable->open();
    });
    // Warehouses 1 and 2 open without trouble, so a later failure comes from the filter.
    QCOMPARE(list->MainTable->recordCount(), 2);
    m_fx.dialogs.clear();
    m_modal.whenModal([](QWidget *w) {
        auto *f = static_cast<TF_FiltroGlobal2 *>(w);
        f->adicionaCriterio({"E", "codigo_almoxarifado", "IGUAL", "3", ""});
        // The check passes and the new statement is opened for real; reaching warehouse 3 makes
        // that open fail.
        f->B_OK->click();
        QVERIFY(f->isVisible()); // the error was shown; the dialog stays
        f->B_Cancela->click();
    });
    list->B_Filtro->click();
    QVERIFY(!m_modal.timedOut());
    QCOMPARE(m_fx.dialogs.shown().size(), 1);
    // After the failure the list must have its former statement back and be open on it, with the
    // same two rows.
    QCOMPARE(list->MainTable->sql(), antes);
    QVERIFY(list->MainTable->isActive());
    QCOMPARE(list->MainTable->recordCount(), 2);
}

QTEST_MAIN(TestFormFramework)
#include "tst_formframework.moc"
