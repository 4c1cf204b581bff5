// The search dialogs over a real database of each backend.

#include "FrameworkFixture.h"
#include "ModalDriver.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "framework/search/TF_PesquisaGlobal.h"
#include "framework/search/TF_PesquisaGlobal2.h"
#include "framework/search/TF_PesquisaGlobal5Report.h"
#include "framework/search/TF_PesquisaGlobal5.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

// Column 1 is the code and column 2 the name. Most tests ask Open for column 1 and search on
// "Descrição", so the column order and both aliases matter to the expected values below.
const QString warehouses = QStringLiteral(
    "SELECT codigo_almoxarifado AS \"Código\", nome AS \"Descrição\""
    " FROM torva_mat.almoxarifado");

} // namespace

// Drives each search dialog through its real widgets. Open returns only once the dialog is
// finished, so a test first hands a lambda to m_modal, then calls Open, and the lambda types,
// clicks and closes from inside. What the lambda sees is copied into locals and compared after
// Open has returned. Qt Test calls init() before each test function and again before each data
// row, so no test depends on the rows another one left.
class TestSearchDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    // Qt Test pairs a slot named X_data with X by name and runs X once for each row added there.
    // Renaming one without the other breaks the pair.
    void wordSearch_data();
    void wordSearch();
    void searchTextNeverChangesStatement_data();
    void searchTextNeverChangesStatement();
    void severalRowsStayOnFirst();
    void cancelGivesNull();
    void singleStyleHidesSearch();
    void sortKeepsSearchAndSearchKeepsSort();
    void rowidIsHiddenAndNotSearchable();
    void secondMemberDoesNotChooseAlone();
    void localizarFollowsSearchText();
    void firstMemberBindsTheWord_data();
    void firstMemberBindsTheWord();
    void firstMemberTitleSortTogglesDirection();
    void reportMemberMultipleSelection();
    void reportMemberActiveRows_data();
    void reportMemberActiveRows();

private:
    // Opens the dialog, types the text, runs the search and lets `after` finish the dialog.
    QVariant search(TF_PesquisaGlobal5 &dialog, const QString &sql, const QString &text,
                    const QString &operador, QRadioButton *TF_PesquisaGlobal5::*mode,
                    std::function<void(TF_PesquisaGlobal5 &)> after = {});

    // Shared by all tests: it holds the database connection and records the message dialogs shown,
    // which the tests read through dialogs.shown() and dialogs.lastText().
    FrameworkFixture m_fx;
    ModalDriver m_modal;
};

void TestSearchDialogs::initTestCase()
{
    // A false result from setUp leaves this slot early; init() looks at m_fx.db before each test
    // and skips when there is no database.
    TORVA_VERIFY_DB(if (!m_fx.setUp(QStringLiteral("search"))) return);
}

void TestSearchDialogs::cleanupTestCase()
{
    m_fx.tearDown();
}

void TestSearchDialogs::init()
{
    // QSKIP inside init() skips the test about to run, so the tests below use the database without
    // checking for it.
    if (!m_fx.db)
        QSKIP("no database");
    // The reset leaves warehouses 1 Central, 2 Expedição and 3 Almox. Sul, and the inserts bring
    // the total to 5, a count that several tests compare with. The two added names contain a
    // quote, a semicolon and comment marks, so that a search for such characters has a real row to
    // find. In SQL the doubled quote stores O'Brien; -- with a single one.
    TORVA_VERIFY_DB({
        m_fx.resetData();
        m_fx.exec("INSERT INTO torva_mat.almoxarifado (codigo_almoxarifado, nome, ativo)"
                  " VALUES (4, 'O''Brien; --', 1)");
        m_fx.exec("INSERT INTO torva_mat.almoxarifado (codigo_almoxarifado, nome, ativo)"
                  " VALUES (5, 'Depósito /* frio */', 1)");
    });
}

// Runs one word search from start to end and returns what Open gives back. The mode is a pointer
// to a radio button member, so one helper serves the three case modes. The fixed 1 in the Open
// call makes the result the warehouse code.
QVariant TestSearchDialogs::search(TF_PesquisaGlobal5 &dialog, const QString &sql,
                                   const QString &text, const QString &operador,
                                   QRadioButton *TF_PesquisaGlobal5::*mode,
                                   std::function<void(TF_PesquisaGlobal5 &)> after)
{
    // Registered before Open, because Open blocks until the dialog closes. The captures by
    // reference stay valid since Open is called in this same function.
    m_modal.whenModal([&](QWidget *) {
        (dialog.*mode)->setChecked(true);
        // The operator is chosen by its visible text, so the Portuguese words in the data rows
        // must match the entries of the combo box.
        dialog.ComboBox2->setCurrentText(operador);
        dialog.Word_Search->clear();
        typeText(dialog.Word_Search, text);
        QTest::keyClick(dialog.Word_Search, Qt::Key_Return);
        // A search with exactly one match accepts the dialog on Return, and then there is nothing
        // left to close and `after` is not called. With no match or several, the dialog stays open
        // and must be finished here, or Open would not return.
        if (dialog.isVisible()) {
            if (after)
                after(dialog);
            else
                dialog.B_Cancela->click();
        }
    });
    const QVariant result = dialog.Open(sql, 1, 2, 3, pgStyle::pgWordSearch);
    return result;
}

// Each row matches exactly one warehouse, so the dialog closes by itself and the expected value is
// that warehouse's code.
void TestSearchDialogs::wordSearch_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("operador");
    QTest::addColumn<int>("mode"); // 0 upper, 1 lower, 2 identical
    QTest::addColumn<QVariant>("result");
    // Upper mode folds both sides: "xped" becomes XPED, which is found inside EXPEDIÇÃO, warehouse
    // 2.
    QTest::newRow("contains, upper") << "xped" << "Contendo" << 0 << QVariant(2);
    QTest::newRow("starts, lower") << "CENT" << "Iniciado" << 1 << QVariant(1);
    QTest::newRow("ends, identical") << "Sul" << "Finalizado" << 2 << QVariant(3);
    QTest::newRow("equals") << "central" << "=" << 0 << QVariant(1);
    // The quote is part of the searched text: O'BRIEN starts the folded name of warehouse 4, and
    // the rest of that name is covered by "Iniciado".
    QTest::newRow("quote inside") << "o'brien" << "Iniciado" << 0 << QVariant(4);
}

void TestSearchDialogs::wordSearch()
{
    QFETCH(QString, text);
    QFETCH(QString, operador);
    QFETCH(int, mode);
    QFETCH(QVariant, result);
    // Indexed by the mode column, so the order here must stay upper, lower, identical.
    QRadioButton *TF_PesquisaGlobal5::*modes[] = {&TF_PesquisaGlobal5::RadioMaiuscula,
                                                  &TF_PesquisaGlobal5::RadioMinuscula,
                                                  &TF_PesquisaGlobal5::RadioIdentico};
    TF_PesquisaGlobal5 dialog;
    const QVariant got = search(dialog, warehouses, text, operador, modes[mode]);
    QVERIFY(!m_modal.timedOut());
    // No message dialog may have appeared; a statement that failed would have shown one.
    QCOMPARE(m_fx.dialogs.shown().size(), 0);
    if (result.isNull())
        QVERIFY(got.isNull());
    else
        QCOMPARE(got.toInt(), result.toInt()); // a single match chooses itself
}

// Rows with 0 hold text that would widen or break the statement if it were read as SQL; taken as
// plain text, it matches no name. Rows with 1 hold the same kind of characters, but they occur in
// a stored name and must be found.
void TestSearchDialogs::searchTextNeverChangesStatement_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("rows");
    QTest::newRow("or 1=1") << "' OR 1=1 --" << 0;
    // Read as SQL, this would empty the table, which is why the test also counts the warehouses at
    // the end.
    QTest::newRow("semicolon") << "x'; DELETE FROM torva_mat.almoxarifado; --" << 0;
    QTest::newRow("comment") << "*/ OR 1=1 /*" << 0;
    // Upper folding turns the stored name into O'BRIEN; --, which contains this text, so warehouse
    // 4 is the only match.
    QTest::newRow("quote and semicolon found") << "'BRIEN; --" << 1;
    QTest::newRow("comment marker found") << "/* FRIO" << 1;
    QTest::newRow("double quote") << "\") OR (\"1\"=\"1" << 0;
}

void TestSearchDialogs::searchTextNeverChangesStatement()
{
    QFETCH(QString, text);
    QFETCH(int, rows);
    TF_PesquisaGlobal5 dialog;
    // Stays -1 when a single match closes the dialog, because the lambda is then not run. That is
    // why the row count is compared only for the rows expecting 0.
    int shown = -1;
    const QVariant got = search(dialog, warehouses, text, "Contendo",
                                &TF_PesquisaGlobal5::RadioMaiuscula,
                                [&](TF_PesquisaGlobal5 &d) {
                                    shown = d.query()->recordCount();
                                    d.B_Cancela->click();
                                });
    QCOMPARE(m_fx.dialogs.shown().size(), 0); // no statement error
    if (rows == 1)
        QVERIFY(!got.isNull()); // chosen alone
    else
        QCOMPARE(shown, 0);
    QCOMPARE(m_fx.count("torva_mat.almoxarifado"), 5);
}

void TestSearchDialogs::severalRowsStayOnFirst()
{
    TF_PesquisaGlobal5 dialog;
    int rows = 0;
    // Without ORDER BY the position of a row would not be fixed. Sorted by code, Central (1) is
    // row 0 and Almox. Sul (3) is row 1, so choosing row 1 must return 3.
    const QVariant got = search(dialog, warehouses + " ORDER BY 1", "AL", "Contendo",
                                &TF_PesquisaGlobal5::RadioMaiuscula,
                                [&](TF_PesquisaGlobal5 &d) {
                                    rows = d.query()->recordCount();
                                    d.DBGrid1->setCurrentIndex(d.DBGrid1->model()->index(1, 0));
                                    d.B_OK->click();
                                });
    QCOMPARE(rows, 2); // Central, Almox. Sul
    QCOMPARE(got.toInt(), 3);
}

void TestSearchDialogs::cancelGivesNull()
{
    TF_PesquisaGlobal5 dialog;
    // Escape is sent to the dialog itself, not to a button, so this covers the keyboard way out. A
    // cancelled Open returns a null QVariant.
    m_modal.whenModal([&](QWidget *) { QTest::keyClick(&dialog, Qt::Key_Escape); });
    QVERIFY(dialog.Open(warehouses, 1, 2, 3, pgStyle::pgWordSearch).isNull());
    QVERIFY(!m_modal.timedOut());
}

void TestSearchDialogs::singleStyleHidesSearch()
{
    TF_PesquisaGlobal5 dialog;
    // Both flags start at the opposite of the expected value, so the checks also fail if the
    // lambda never ran. They are compared after Open because QVERIFY and QCOMPARE return only from
    // the function they stand in, here the lambda.
    bool panel = true, localizar = true;
    int rows = 0;
    m_modal.whenModal([&](QWidget *) {
        panel = dialog.Word_Search->isVisible();
        localizar = dialog.Localizar1->isEnabled();
        rows = dialog.query()->recordCount();
        dialog.B_OK->click();
    });
    // The result column is 2 this time, so Open returns the name and not the code. All 5 rows are
    // there without a search, and OK without moving the selection takes the first.
    const QVariant got = dialog.Open(warehouses, 2, 1, 1, pgStyle::pgSingle, "Código");
    QVERIFY(!panel);
    QVERIFY(!localizar);
    QCOMPARE(rows, 5);
    QCOMPARE(got.toString(), QStringLiteral("Central")); // column 2 of the first row by code
}

// Sort and search each rewrite the statement, and neither may undo the other. "E" matches four
// names, and a click on the name title sorts them. The second search, for "O", drops Central and
// brings in Almox. Sul, and the names must still come out in order.
void TestSearchDialogs::sortKeepsSearchAndSearchKeepsSort()
{
    TF_PesquisaGlobal5 dialog;
    QStringList order;
    QStringList afterSecondSearch;
    search(dialog, warehouses, "e", "Contendo", &TF_PesquisaGlobal5::RadioMaiuscula,
           [&](TF_PesquisaGlobal5 &d) {
               // Emitting the header's signal runs the same slots as a click on the title, without
               // working out mouse positions. Section 1 is the name column.
               emit d.DBGrid1->horizontalHeader()->sectionClicked(1);
               for (int r = 0; r < d.query()->recordCount(); ++r)
                   order << d.query()->cell(r, 1).toString();
               d.Word_Search->clear();
               typeText(d.Word_Search, "O");
               d.B_Localiza->click();
               // The rows must be read before the dialog closes: once Open has returned, the query
               // is no longer active, as the last check confirms.
               for (int r = 0; r < d.query()->recordCount(); ++r)
                   afterSecondSearch << d.query()->cell(r, 1).toString();
               d.B_Cancela->click();
           });
    QCOMPARE(order, (QStringList{"Central", "Depósito /* frio */", "Expedição", "O'Brien; --"}));
    QCOMPARE(afterSecondSearch, (QStringList{"Almox. Sul", "Depósito /* frio */", "Expedição",
                                             "O'Brien; --"}));
    QCOMPARE(dialog.query()->isActive(), false);
}

// A column aliased rowid is kept out of both the grid and the list of search fields, though it is
// still selected and is named as the result column.
void TestSearchDialogs::rowidIsHiddenAndNotSearchable()
{
    TF_PesquisaGlobal5 dialog;
    QStringList fields;
    bool hidden = false;
    m_modal.whenModal([&](QWidget *) {
        for (int i = 0; i < dialog.ComboBox1->count(); ++i)
            fields << dialog.ComboBox1->itemText(i);
        hidden = dialog.DBGrid1->isColumnHidden(0);
        dialog.B_Cancela->click();
    });
    dialog.Open("SELECT codigo_almoxarifado AS rowid, nome AS \"Descrição\""
                " FROM torva_mat.almoxarifado",
                1, 2, 3, pgStyle::pgWordSearch);
    QCOMPARE(fields, QStringList{"Descrição"});
    QVERIFY(hidden);
}

// TF_PesquisaGlobal2 differs from TF_PesquisaGlobal5 here: one match leaves the dialog open until
// OK is clicked.
void TestSearchDialogs::secondMemberDoesNotChooseAlone()
{
    TF_PesquisaGlobal2 dialog;
    QString firstOperator;
    int rows = 0;
    bool stillOpen = false;
    m_modal.whenModal([&](QWidget *) {
        firstOperator = dialog.ComboBox2->itemText(0);
        QCOMPARE(dialog.B_Localiza->text(), QStringLiteral("&Pesquisar"));
        typeText(dialog.Word_Search, "central");
        dialog.B_Localiza->click();
        rows = dialog.query()->recordCount();
        stillOpen = dialog.isVisible();
        dialog.B_OK->click();
    });
    const QVariant got = dialog.Open(warehouses, 1, 2, 1, pgStyle::pgWordSearch);
    QCOMPARE(firstOperator, QStringLiteral("Contendo"));
    QCOMPARE(rows, 1);
    QVERIFY(stillOpen);
    QCOMPARE(got.toInt(), 1);
}

// The button is enabled only while there is text, but the action behind F3 runs with an empty text
// too.
void TestSearchDialogs::localizarFollowsSearchText()
{
    TF_PesquisaGlobal5 dialog;
    bool emptyEnabled = true, typedEnabled = false;
    int f3Rows = -1;
    m_modal.whenModal([&](QWidget *) {
        dialog.Word_Search->clear();
        emptyEnabled = dialog.B_Localiza->isEnabled();
        typeText(dialog.Word_Search, "x");
        typedEnabled = dialog.B_Localiza->isEnabled();
        dialog.Word_Search->clear();
        dialog.Localizar1->trigger(); // F3 with an empty text: every non-null name
        f3Rows = dialog.query()->recordCount();
        dialog.B_Cancela->click();
    });
    // Warehouse 2's name is null here: "Contendo" an empty text still needs a value.
    dialog.Open("SELECT codigo_almoxarifado AS \"Código\", CASE WHEN codigo_almoxarifado = 2"
                " THEN NULL ELSE nome END AS \"Descrição\" FROM torva_mat.almoxarifado",
                1, 2, 3, pgStyle::pgWordSearch);
    QVERIFY(!emptyEnabled);
    QVERIFY(typedEnabled);
    // Five warehouses less the one whose name is null, since LIKE does not match null whatever the
    // pattern.
    QCOMPARE(f3Rows, 4);
}

// The statement compares UPPER(nome), so lower case text such as "sul" can match only if the
// dialog folds it before binding. The empty text must bind a pattern that fits all 5 names.
void TestSearchDialogs::firstMemberBindsTheWord_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("rows");
    QTest::newRow("empty lists all") << "" << 5;
    QTest::newRow("word") << "sul" << 1;
    QTest::newRow("quote found") << "o'b" << 1;
    QTest::newRow("or 1=1") << "' OR 1=1 --" << 0;
}

void TestSearchDialogs::firstMemberBindsTheWord()
{
    QFETCH(QString, text);
    QFETCH(int, rows);
    TF_PesquisaGlobal dialog;
    // This dialog runs the caller's own statement, and the word reaches it only as the value of
    // :WordSearch. Statement, WordSearch and ResultField are set before Open.
    dialog.Query1()->setSql("SELECT codigo_almoxarifado, nome FROM torva_mat.almoxarifado"
                            " WHERE UPPER(nome) LIKE :WordSearch ORDER BY 1");
    dialog.WordSearch = true;
    dialog.ResultField = 2;
    int found = -1;
    m_modal.whenModal([&](QWidget *) {
        typeText(dialog.edtPesquisa, text);
        dialog.B_Pesquisar->click();
        found = dialog.Query1()->recordCount();
        dialog.B_OK->click();
    });
    const QVariant got = dialog.Open();
    QCOMPARE(found, rows);
    QCOMPARE(m_fx.count("torva_mat.almoxarifado"), 5);
    if (rows == 1) {
        // After the dialog has closed, GetResults(2) must still give the chosen row's second
        // column, which is also what Open returned because ResultField is 2.
        QCOMPARE(dialog.GetResults(2), got);
        QVERIFY(!got.toString().isEmpty());
    }
}

// sortedSql is a static text rewrite and needs no dialog. A first sort is ascending and appends a
// comment naming the direction; sorting its output by the same field again gives DESC. An ORDER BY
// without that comment, as in the last case, is replaced and starts at ASC. The expected text has
// "where" in lower case even if the input had it in capitals.
void TestSearchDialogs::firstMemberTitleSortTogglesDirection()
{
    QCOMPARE(TF_PesquisaGlobal::sortedSql("SELECT a, b FROM t WHERE a LIKE :WordSearch", "b"),
             QStringLiteral("SELECT a, b FROM t where a LIKE :WordSearch"
                            " order by \"b\" ASC /* ORDER ASC */"));
    QCOMPARE(TF_PesquisaGlobal::sortedSql("SELECT a, b FROM t where x = 1"
                                          " order by \"b\" ASC /* ORDER ASC */", "b"),
             QStringLiteral("SELECT a, b FROM t where x = 1"
                            " order by \"b\" DESC /* ORDER DESC */"));
    QCOMPARE(TF_PesquisaGlobal::sortedSql("SELECT a FROM t ORDER BY 1", "a"),
             QStringLiteral("SELECT a FROM t order by \"a\" ASC /* ORDER ASC */"));
}

void TestSearchDialogs::reportMemberMultipleSelection()
{
    TF_PesquisaGlobal5Report dialog;
    // The constant 0 aliased SEL gives the rows a mark that starts cleared and that the selection
    // buttons and grid clicks change.
    dialog.parametrosPesquisa.Sql = "SELECT 0 AS \"SEL\", codigo_almoxarifado AS \"Código\","
                                    " nome AS \"Nome\" FROM torva_mat.almoxarifado"
                                    " WHERE codigo_almoxarifado <= 3";
    dialog.parametrosPesquisa.utilizaMultiplasSelecao = true;
    // With SEL in front, 2 yields the name, the third column of the statement, as the expected
    // list shows.
    dialog.parametrosPesquisa.ResultField = 2;
    m_modal.whenModal([&](QWidget *) {
        dialog.B_SelecionarTodos->click();
        dialog.B_InverterSelecao->click();       // none
        dialog.cxGrid1->setCurrentIndex(dialog.cxGrid1->model()->index(2, 0));
        dialog.B_SelecionarTodos->click();       // all three
        // Index 1 is the second row, Expedição. Clicking it clears its mark only, so Central and
        // Almox. Sul remain for the result.
        emit dialog.cxGrid1->clicked(dialog.cxGrid1->model()->index(1, 0)); // row 2 off
        QCOMPARE(dialog.cxGrid1->currentIndex().row(), 2); // back on the current row
        dialog.B_OK->click();
    });
    const auto got = dialog.Open();
    QVERIFY(got.has_value());
    QCOMPARE(*got, (QStringList{"Central", "Almox. Sul"}));
    QCOMPARE(dialog.parametrosPesquisa.ResultField.toInt(), 1); // defaults back after Open
    // The same dialog is opened again with a new handler and a new statement. Cancel gives an
    // optional without a value, which a caller can tell from an empty list.
    m_modal.whenModal([&](QWidget *) { dialog.B_Cancela->click(); });
    dialog.parametrosPesquisa.Sql = "SELECT nome FROM torva_mat.almoxarifado";
    QVERIFY(!dialog.Open().has_value());
}

// One of the five warehouses is inactive and the two added by init() are active. The -1 stands for
// a search that is refused with a message.
void TestSearchDialogs::reportMemberActiveRows_data()
{
    QTest::addColumn<bool>("ativos");
    QTest::addColumn<bool>("inativos");
    QTest::addColumn<int>("rows");
    QTest::newRow("active only") << true << false << 4;
    QTest::newRow("inactive only") << false << true << 1;
    QTest::newRow("both") << true << true << 5;
    QTest::newRow("neither") << false << false << -1;
}

void TestSearchDialogs::reportMemberActiveRows()
{
    QFETCH(bool, ativos);
    QFETCH(bool, inativos);
    QFETCH(int, rows);
    TF_PesquisaGlobal5Report dialog;
    dialog.parametrosPesquisa.Sql = "SELECT codigo_almoxarifado AS \"Código\","
                                    " nome AS \"Nome\", ativo FROM torva_mat.almoxarifado";
    // The start value -2 equals no expected count, so a handler that never ran cannot pass.
    int shown = -2, before = -2;
    bool red = false;
    QStringList searchable;
    m_modal.whenModal([&](QWidget *) {
        before = dialog.query()->recordCount();
        // The ativo column is selected but must not be offered as a search field.
        for (int i = 0; i < dialog.ComboBox1->count(); ++i)
            searchable << dialog.ComboBox1->itemText(i);
        dialog.chkAtivos->setChecked(ativos);
        dialog.chkInativos->setChecked(inativos);
        dialog.B_Localiza->click();
        shown = dialog.query()->recordCount();
        // Becomes true if at least one listed row counts as inactive, which must happen exactly
        // when inactive rows were asked for.
        for (int r = 0; r < shown; ++r)
            red = red || dialog.inactiveRow(r);
        dialog.B_Cancela->click();
    });
    dialog.Open();
    QCOMPARE(before, 4); // "Ativos" checked on show
    QCOMPARE(searchable, (QStringList{"Código", "Nome"}));
    if (rows < 0) {
        // With both boxes cleared the dialog asks for one of them and leaves the earlier result
        // alone, so the 4 rows loaded on show are still there.
        QCOMPARE(m_fx.dialogs.lastText(),
                 QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
        QCOMPARE(shown, 4); // nothing ran
    } else {
        QCOMPARE(shown, rows);
        QCOMPARE(red, inativos);
    }
}

// Supplies main() for this class. The moc include after it is needed because a class with Q_OBJECT
// is defined in a .cpp file.
QTEST_MAIN(TestSearchDialogs)
#include "tst_searchdialogs.moc"
