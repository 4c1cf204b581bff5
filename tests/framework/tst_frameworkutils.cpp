// Global helpers that need no database: hex text, terminal name, control locking, variants,
// identifiers, the window registry, the error hook and the date format.

#include "FakeDialogService.h"
#include "framework/ApplicationErrorHandler.h"
#include "framework/CompanyFunctions.h"
#include "framework/ControlEnabling.h"
#include "framework/HexText.h"
#include "framework/LibrarySettings.h"
#include "framework/SqlIdentifier.h"
#include "framework/TerminalName.h"
#include "framework/VariantUtils.h"
#include "framework/WindowRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

// Checks framework helpers with Qt Test, where the private slots run one after another in a single
// process. A slot ending in _data fills a table, and the slot of the same name runs once per row
// and fetches the columns by name, so names and types must agree in both. The control-locking
// tests each build a fresh Form and examine its widgets after locking or unlocking. The
// environment variable, the window registry, the error translator and the installed dialog service
// outlive a single slot, so the slots that change them clear them before ending.
class TestFrameworkUtils : public QObject
{
    Q_OBJECT

private slots:
    void hexParaUnicode_data();
    void hexParaUnicode();
    void nomeTerminalDe_data();
    void nomeTerminalDe();
    void nomeTerminal_readsClientNameFromEnvironment();
    void habilitaControles_locksInputsLeavesContainers();
    void habilitaControles_unlockRestores();
    void iif_data();
    void iif();
    void sqlIdentifier_data();
    void sqlIdentifier();
    void nomeEmpresa_allCompaniesWithoutDatabase_data();
    void nomeEmpresa_allCompaniesWithoutDatabase();
    void windowRegistry_createsRegisteredWindowOnly();
    void errorHandler_showsTextUntilTranslatorPlugsIn();
    void shortDateFormat_formatsAndParses();
};

// Each character takes four hex digits, low byte first: "41004200" is the bytes 41 00 42 00, read
// as 0x0041 0x0042, which gives "AB". Incomplete or invalid input is not an error; the characters
// completed before it are kept.
void TestFrameworkUtils::hexParaUnicode_data()
{
    QTest::addColumn<QByteArray>("hex");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("AB") << QByteArray("41004200") << QStringLiteral("AB");
    // Seven digits make the bytes 41 00 42 and a lone 0. The lone digit is dropped, then the byte
    // 42 has no partner and is dropped too, leaving "A".
    QTest::newRow("odd digit ignored") << QByteArray("4100420") << QStringLiteral("A");
    QTest::newRow("lower-case digits") << QByteArray("e900") << QStringLiteral("é");
    QTest::newRow("upper-case digits") << QByteArray("E900") << QStringLiteral("é");
    // The bytes AC 20 become 0x20AC, the euro sign. This row fails if the high byte is ignored, or
    // if the two bytes are read in the wrong order.
    QTest::newRow("beyond Latin-1") << QByteArray("ac20") << QStringLiteral("€");
    // Decoding ends at the Z for good: the valid "4300" after it must not add a "C".
    QTest::newRow("stops at non-hex") << QByteArray("41004Z004300") << QStringLiteral("A");
    QTest::newRow("odd byte ignored") << QByteArray("410042") << QStringLiteral("A");
    QTest::newRow("garbage") << QByteArray("zz") << QString();
}

void TestFrameworkUtils::hexParaUnicode()
{
    QFETCH(QByteArray, hex);
    QFETCH(QString, text);
    QCOMPARE(HexParaUnicode(hex), text);
}

// The client name is used only when it is set and passes every filter; otherwise the computer name
// is the answer. Both results come back in upper case.
void TestFrameworkUtils::nomeTerminalDe_data()
{
    QTest::addColumn<QString>("clientName");
    QTest::addColumn<bool>("isSet");
    QTest::addColumn<QString>("expected");
    const QString computer = QStringLiteral("ESTACAO-01");
    QTest::newRow("unset") << QString() << false << computer;
    QTest::newRow("empty") << QString() << true << computer;
    QTest::newRow("blanks") << QStringLiteral("   ") << true << computer;
    QTest::newRow("Console") << QStringLiteral("Console") << true << computer;
    // The match with "Console" is case-sensitive, so the lower-case spelling counts as an ordinary
    // name.
    QTest::newRow("console lower-case is a name") << QStringLiteral("console") << true
                                                  << QStringLiteral("CONSOLE");
    QTest::newRow("MS Sans Serif") << QStringLiteral("MS Sans Serif") << true << computer;
    QTest::newRow("three letters") << QStringLiteral("abc") << true << computer;
    // The length is judged without the outer blanks: " abc " has five characters but counts as
    // three, which is too short. Four letters, as in "balc", are enough.
    QTest::newRow("three letters and blanks") << QStringLiteral(" abc ") << true << computer;
    QTest::newRow("question mark") << QStringLiteral("pc?remoto") << true << computer;
    QTest::newRow("y diaeresis") << QStringLiteral("pcÿremoto") << true << computer;
    QTest::newRow("four letters") << QStringLiteral("balc") << true << QStringLiteral("BALC");
    // Trimming serves only the checks; an accepted name keeps its blanks in the result.
    QTest::newRow("blanks kept") << QStringLiteral(" sala2 ") << true << QStringLiteral(" SALA2 ");
    // Only the letters a to z are raised, so ç and ã stay lower-case. QString::toUpper would give
    // "PRODUÇÃO" and fail this row.
    QTest::newRow("accents kept") << QStringLiteral("produção") << true
                                  << QStringLiteral("PRODUçãO");
}

void TestFrameworkUtils::nomeTerminalDe()
{
    QFETCH(QString, clientName);
    QFETCH(bool, isSet);
    QFETCH(QString, expected);
    // The computer name is passed in lower case while the table expects "ESTACAO-01", so the
    // fallback rows also prove that the fallback is upper-cased.
    QCOMPARE(NomeTerminalDe(clientName, isSet, QStringLiteral("estacao-01")), expected);
}

void TestFrameworkUtils::nomeTerminal_readsClientNameFromEnvironment()
{
    qputenv("ClientName", "caixa07");
    QCOMPARE(NomeTerminal(), QStringLiteral("CAIXA07"));
    qputenv("ClientName", "Console");
    QCOMPARE(NomeTerminal(), NomeComputador().toUpper());
    // Covers the unset case and also leaves no ClientName behind for the slots that follow.
    qunsetenv("ClientName");
    QCOMPARE(NomeTerminal(), NomeComputador().toUpper());
    QVERIFY(NomeComputador().size() <= 15);
}

namespace {

// A window like the line editor's: inputs inside group boxes and tabs, a look-up combo, a
// plain combo, a grid, labels.
struct Form
{
    // Declared first because the members below are initialised in order and take its address. It
    // lives by value and owns the other widgets through Qt parentage, so no pointer here may be
    // deleted by hand.
    QWidget root;
    QGroupBox *group = new QGroupBox(&root);
    QLineEdit *edit = new QLineEdit(group);
    QLineEdit *numeric = new QLineEdit(group);
    QPlainTextEdit *memo = new QPlainTextEdit(group);
    QSpinBox *spin = new QSpinBox(group);
    QDateEdit *date = new QDateEdit(group);
    QCheckBox *check = new QCheckBox(group);
    QGroupBox *radioGroup = new QGroupBox(group);
    QRadioButton *radio = new QRadioButton(radioGroup);
    QTabWidget *tabs = new QTabWidget(&root);
    // Starts without a parent; addTab in the constructor hands it to the tab widget, which brings
    // it and its children under root's ownership.
    QWidget *page = new QWidget;
    QPushButton *button = new QPushButton(page);
    QComboBox *lookup = new QComboBox(page);
    QComboBox *plainCombo = new QComboBox(page);
    QTableView *grid = new QTableView(page);
    QLabel *label = new QLabel(page);

    Form()
    {
        // The properties mark the control's kind where the Qt class alone cannot: numeric and edit
        // are both QLineEdit, yet they are locked differently.
        numeric->setProperty(ControlKind::NumericEditProperty, true);
        radioGroup->setProperty(ControlKind::RadioGroupProperty, true);
        lookup->setProperty(ControlKind::LookupComboProperty, true);
        // Only an editable combo has a line edit; without this, lineEdit() returns null and the
        // lock test would dereference it.
        plainCombo->setEditable(true);
        tabs->addTab(page, QStringLiteral("Página"));
    }
};

} // namespace

void TestFrameworkUtils::habilitaControles_locksInputsLeavesContainers()
{
    Form f;
    HabilitaControles(&f.root, false);

    // A plain edit is locked by read-only and stays enabled, while the numeric one is disabled and
    // its read-only flag is left alone.
    QVERIFY(f.edit->isReadOnly());
    QVERIFY(f.edit->isEnabled());
    QVERIFY(!f.numeric->isEnabled());
    QVERIFY(!f.numeric->isReadOnly());
    // The casts give the braced list a single element type, which the range loop needs. The class
    // name in the message tells which widget failed.
    for (QWidget *w : {static_cast<QWidget *>(f.memo), static_cast<QWidget *>(f.spin),
                       static_cast<QWidget *>(f.date), static_cast<QWidget *>(f.check),
                       static_cast<QWidget *>(f.radioGroup), static_cast<QWidget *>(f.radio),
                       static_cast<QWidget *>(f.button), static_cast<QWidget *>(f.lookup),
                       static_cast<QWidget *>(f.grid)})
        QVERIFY2(!w->isEnabled(), w->metaObject()->className());
    // Containers and passive widgets keep their state; inner parts of compound controls are
    // not touched (the plain combo's editor stays writable).
    QVERIFY(f.group->isEnabled());
    QVERIFY(f.tabs->isEnabled());
    QVERIFY(f.page->isEnabled());
    // isEnabled also reflects the ancestors, so a disabled page or tab widget would show up here
    // as well.
    QVERIFY(f.label->isEnabled());
    QVERIFY(f.plainCombo->isEnabled());
    QVERIFY(!f.plainCombo->lineEdit()->isReadOnly());
    // The spin box is disabled as a whole, so its inner editor needs no lock of its own. The
    // read-only flag is checked because isEnabled would be false through the parent anyway.
    QVERIFY(!f.spin->findChild<QLineEdit *>()->isReadOnly());
}

void TestFrameworkUtils::habilitaControles_unlockRestores()
{
    Form f;
    HabilitaControles(&f.root, false);
    HabilitaControles(&f.root, true);
    // Unlocking must undo both kinds of lock: the read-only flag here and the disabled state in
    // the checks below.
    QVERIFY(!f.edit->isReadOnly());
    QVERIFY(f.numeric->isEnabled());
    QVERIFY(f.memo->isEnabled());
    QVERIFY(f.radio->isEnabled());
    QVERIFY(f.grid->isEnabled());
    QVERIFY(f.lookup->isEnabled());
    HabilitaControles(nullptr, false); // no container: nothing happens
}

// The condition follows truthiness, not type: -3 picks the first value, while 0.0 and an invalid
// QVariant pick the second.
void TestFrameworkUtils::iif_data()
{
    QTest::addColumn<QVariant>("condition");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("true") << QVariant(true) << QVariant(QStringLiteral("ASC"));
    QTest::newRow("false") << QVariant(false) << QVariant(QStringLiteral("DESC"));
    QTest::newRow("non-zero number") << QVariant(-3) << QVariant(QStringLiteral("ASC"));
    QTest::newRow("zero") << QVariant(0.0) << QVariant(QStringLiteral("DESC"));
    QTest::newRow("null") << QVariant() << QVariant(QStringLiteral("DESC"));
}

void TestFrameworkUtils::iif()
{
    QFETCH(QVariant, condition);
    QFETCH(QVariant, expected);
    QCOMPARE(Iif(condition, QStringLiteral("ASC"), QStringLiteral("DESC")), expected);
}

// A plain name is also accepted as qualified, and a qualified name may hold at most one dot. Hence
// "torva_pcp.sq_linha_producao" is qualified but not plain, and "a.b.c" is neither.
void TestFrameworkUtils::sqlIdentifier_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("plain");
    QTest::addColumn<bool>("qualified");
    QTest::newRow("column") << "utiliza_rendimento" << true << true;
    QTest::newRow("schema.sequence") << "torva_pcp.sq_linha_producao" << false << true;
    QTest::newRow("two dots") << "a.b.c" << false << false;
    QTest::newRow("leading digit") << "1abc" << false << false;
    QTest::newRow("blank inside") << "a b" << false << false;
    QTest::newRow("statement") << "x; DELETE FROM t" << false << false;
    QTest::newRow("quote") << "x'" << false << false;
    QTest::newRow("empty") << "" << false << false;
    // A regular expression ending in $ would let this through, since $ also matches just before a
    // final newline.
    QTest::newRow("trailing newline") << "abc\n" << false << false;
}

void TestFrameworkUtils::sqlIdentifier()
{
    QFETCH(QString, name);
    QFETCH(bool, plain);
    QFETCH(bool, qualified);
    QCOMPARE(SqlIdentifier::isPlain(name), plain);
    QCOMPARE(SqlIdentifier::isQualified(name), qualified);
}

void TestFrameworkUtils::nomeEmpresa_allCompaniesWithoutDatabase_data()
{
    QTest::addColumn<double>("code");
    QTest::newRow("zero") << 0.0;
    QTest::newRow("minus one") << -1.0;
}

void TestFrameworkUtils::nomeEmpresa_allCompaniesWithoutDatabase()
{
    // No database exists in this program: the answer must not need one.
    QFETCH(double, code);
    QCOMPARE(NomeEmpresa(code), QStringLiteral("<Todas>"));
}

void TestFrameworkUtils::windowRegistry_createsRegisteredWindowOnly()
{
    // An unknown name yields a null pointer rather than an error.
    QVERIFY(!WindowRegistry::create(QStringLiteral("TF_Nenhuma")));
    WindowRegistry::registerWindow(QStringLiteral("TF_Teste"), [](QWidget *parent) {
        auto *w = new QWidget(parent);
        w->setObjectName(QStringLiteral("TF_Teste"));
        return w;
    });
    QVERIFY(WindowRegistry::contains(QStringLiteral("TF_Teste")));
    // The unique_ptr owns the window the factory returns, so it is destroyed when the slot ends.
    std::unique_ptr<QWidget> w(WindowRegistry::create(QStringLiteral("TF_Teste")));
    QVERIFY(w);
    QCOMPARE(w->objectName(), QStringLiteral("TF_Teste"));
    WindowRegistry::unregisterWindow(QStringLiteral("TF_Teste"));
    QVERIFY(!WindowRegistry::contains(QStringLiteral("TF_Teste")));
}

void TestFrameworkUtils::errorHandler_showsTextUntilTranslatorPlugsIn()
{
    FakeDialogService dialogs;
    DialogService::install(&dialogs);
    // guard swallows the exception, otherwise the next line would not be reached. With no
    // translator set, the exception's text goes to the installed dialog service.
    ApplicationErrorHandler::guard([] { throw std::runtime_error("falha técnica"); });
    QCOMPARE(dialogs.lastText(), QStringLiteral("falha técnica"));

    QString translated;
    ApplicationErrorHandler::setTranslator(
        [&](const std::exception &e) { translated = QString::fromUtf8(e.what()); });
    ApplicationErrorHandler::guard([] { throw std::runtime_error("outra"); });
    QCOMPARE(translated, QStringLiteral("outra"));
    // Still one dialog, the one from the first guard call: a translator replaces the default
    // message instead of adding to it.
    QCOMPARE(dialogs.shown().size(), 1);
    // The lambda holds a reference to the local string and the service pointer refers to a local
    // object, so both must be detached before the slot returns.
    ApplicationErrorHandler::setTranslator({});
    DialogService::install(nullptr);
}

void TestFrameworkUtils::shortDateFormat_formatsAndParses()
{
    QCOMPARE(LibrarySettings::shortDateFormat(), QStringLiteral("dd/MM/yyyy"));
    // Day 7 and month 3 differ and both need a leading zero, so swapped fields or missing padding
    // would be noticed.
    QCOMPARE(LibrarySettings::formatShortDate(QDate(2026, 3, 7)), QStringLiteral("07/03/2026"));
    QCOMPARE(LibrarySettings::parseShortDate(QStringLiteral("31/12/2026")), QDate(2026, 12, 31));
    // Read day first, 31 would be the month; the result is an invalid date, with no retry in
    // month-first order.
    QVERIFY(!LibrarySettings::parseShortDate(QStringLiteral("12/31/2026")).isValid());
}

// Supplies main with the application object that the widget tests need. The moc include after it
// is required because a Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestFrameworkUtils)
#include "tst_frameworkutils.moc"
