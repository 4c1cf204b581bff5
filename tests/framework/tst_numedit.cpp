// The numeric edit: reading and writing the value, key filtering, display and range.

#include "framework/TNumEdit.h"

#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

// Each test makes its own control. Those for text, keys and display work on a control that is
// never shown, as they need no focus. The two about leaving need a visible, active window, because
// the range is checked when the focus moves away. All expected texts rely on the locale chosen in
// initTestCase.
class TestNumEdit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void valueFromText_data();
    void valueFromText();
    void keys_data();
    void keys();
    void display_data();
    void display();
    void leavingOutOfRangeKeepsFocus_data();
    void leavingOutOfRangeKeepsFocus();
    void leavingTheWindowIsNotChecked_data();
    void leavingTheWindowIsNotChecked();

private:
    void typeKeys(TNumEdit &edit, const QString &keys);
};

// Fixes the comma as decimal and the point as thousands separator, whatever the machine uses. It
// must run before any control is made.
void TestNumEdit::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

void TestNumEdit::valueFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("plain") << "1234,5" << 1234.5;
    QTest::newRow("with separators") << "1.234,50" << 1234.5;
    QTest::newRow("negative") << "-15,00" << -15.0;
    // The second comma is dropped but its digits stay: "1,2,3" reads as 1,23.
    QTest::newRow("only the first decimal separator") << "1,2,3" << 1.23;
    QTest::newRow("letters ignored") << "R$ 7,25" << 7.25;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("the control's name") << "edtValor" << 0.0;
}

void TestNumEdit::valueFromText()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    TNumEdit edit;
    // Matches the data row whose text is the control's own name, which must read as 0.
    edit.setObjectName(QStringLiteral("edtValor"));
    edit.setText(text);
    QCOMPARE(edit.Value(), value);
}

// Keys as characters; "<" is Backspace, "^" selects all, "|" puts the caret at the start,
// ">" at the end.
void TestNumEdit::typeKeys(TNumEdit &edit, const QString &keys)
{
    // Characters go through as real key presses and so meet the control's filter, while the caret
    // and selection marks act on the control directly.
    for (const QChar c : keys) {
        if (c == QLatin1Char('<'))
            QTest::keyClick(&edit, Qt::Key_Backspace);
        else if (c == QLatin1Char('^'))
            edit.selectAll();
        else if (c == QLatin1Char('|'))
            edit.setCursorPosition(0);
        else if (c == QLatin1Char('>'))
            edit.setCursorPosition(int(edit.text().size()));
        else
            QTest::keyClick(&edit, c.toLatin1());
    }
}

// Most rows begin with "^", so that the first key replaces the text already there instead of
// adding to it.
void TestNumEdit::keys_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("digits and comma") << 2 << "^1234,5" << "1234,5" << 1234.5;
    QTest::newRow("point becomes comma") << 2 << "^12.75" << "12,75" << 12.75;
    QTest::newRow("letters refused") << 2 << "^1a2b" << "12" << 12.0;
    QTest::newRow("no separator with 0 decimals") << 0 << "^12,5" << "125" << 125.0;
    // The minus is typed after the digits yet ends up in front: it flips the sign of the whole
    // number.
    QTest::newRow("minus toggles sign") << 2 << "^15-" << "-15" << -15.0;
    QTest::newRow("minus twice") << 2 << "^15--" << "15" << 15.0;
    QTest::newRow("minus on zero") << 2 << "^0-" << "0" << 0.0;
    // Here the minus replaces the selected text instead of flipping it, so a negative number can
    // also be started with its sign. A lone "-" has the value 0.
    QTest::newRow("minus with all selected is typed") << 2 << "^-" << "-" << 0.0;
    // After "1,5" the second comma just moves the caret behind the first one, so the 7 lands
    // before the 5 and gives "1,75".
    QTest::newRow("second separator jumps after it") << 2 << "^1,5,7" << "1,75" << 1.75;
    // With two decimals allowed, the third digit is refused and not rounded in.
    QTest::newRow("decimals full at the end") << 2 << "^1,567" << "1,56" << 1.56;
    // Two Backspaces at the end cut "1,56" to "1,", which makes room for the 9.
    QTest::newRow("decimals full inside") << 2 << "^1,56|>" "<<" "9" << "1,9" << 1.9;
    QTest::newRow("backspace works") << 2 << "^12<" << "1" << 1.0;
    // The caret stands before the minus of "-5"; a 7 accepted there would give "7-5".
    QTest::newRow("nothing before a minus") << 2 << "^5-|7" << "-5" << -5.0;
}

void TestNumEdit::keys()
{
    QFETCH(int, decimals);
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(double, value);
    TNumEdit edit;
    // Set before typing, because it decides whether a separator is accepted at all.
    edit.setDecimals(decimals);
    typeKeys(edit, keys);
    QCOMPARE(edit.text(), text);
    QCOMPARE(edit.Value(), value);
}

// The text for editing has no thousands separators; the one for display has them if ShowSeparator
// is on. Both are padded to the number of decimals.
void TestNumEdit::display_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<bool>("separator");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<QString>("unfocused");
    QTest::newRow("brazilian") << 2 << true << 1234.5 << "1234,50" << "1.234,50";
    QTest::newRow("no separator") << 2 << false << 1234.5 << "1234,50" << "1234,50";
    QTest::newRow("no decimals") << 0 << true << 1234567.0 << "1234567" << "1.234.567";
    QTest::newRow("negative") << 3 << true << -9876.5 << "-9876,500" << "-9.876,500";
}

void TestNumEdit::display()
{
    QFETCH(int, decimals);
    QFETCH(bool, separator);
    QFETCH(double, value);
    QFETCH(QString, focused);
    QFETCH(QString, unfocused);
    TNumEdit edit;
    edit.setDecimals(decimals);
    edit.ShowSeparator = separator;
    edit.setValue(value);
    QCOMPARE(edit.text(), focused);
    QCOMPARE(edit.formattedText(), unfocused);
}

void TestNumEdit::leavingOutOfRangeKeepsFocus_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("minValue");
    QTest::addColumn<double>("maxValue");
    QTest::addColumn<bool>("refused");
    QTest::newRow("above") << 11.0 << 1.0 << 10.0 << true;
    QTest::newRow("below") << 0.5 << 1.0 << 10.0 << true;
    // The limits themselves are allowed.
    QTest::newRow("limit") << 10.0 << 1.0 << 10.0 << false;
    // Both limits at 0 mean that there is no range, so even 1e9 passes.
    QTest::newRow("no range") << 1e9 << 0.0 << 0.0 << false;
}

void TestNumEdit::leavingOutOfRangeKeepsFocus()
{
    QFETCH(double, value);
    QFETCH(double, minValue);
    QFETCH(double, maxValue);
    QFETCH(bool, refused);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *edit = new TNumEdit(&window);
    auto *other = new QLineEdit(&window);
    layout->addWidget(edit);
    layout->addWidget(other);
    edit->MinValue = minValue;
    edit->MaxValue = maxValue;
    int fired = 0;
    edit->OnOutOfRange = [&](QObject *sender) {
        QCOMPARE(sender, edit);
        ++fired;
    };
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    // Set while the control has the focus, so the check happens on the focus change that follows.
    edit->setValue(value);
    other->setFocus();
    // Gives the event loop time to bring the focus back, in case the control does so after the
    // focus event.
    QTest::qWait(20);
    // Exactly one call is expected: returning the focus must not set off a second check.
    QCOMPARE(fired, refused ? 1 : 0);
    QCOMPARE(edit->hasFocus(), refused);
    // The refused text is fully selected, so that typing replaces it.
    if (refused)
        QCOMPARE(edit->selectedText(), edit->text());
}

void TestNumEdit::leavingTheWindowIsNotChecked_data()
{
    QTest::addColumn<bool>("popup"); // else another window takes the focus
    QTest::newRow("another window") << false;
    QTest::newRow("pop-up menu") << true;
}

// The value 11 is above the limit of 10, yet losing the focus to a menu or to another window must
// not raise the range event. Otherwise the control would pull the focus back from whatever the
// user just opened.
void TestNumEdit::leavingTheWindowIsNotChecked()
{
    QFETCH(bool, popup);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *edit = new TNumEdit(&window);
    layout->addWidget(edit);
    layout->addWidget(new QLineEdit(&window));
    edit->MinValue = 1;
    edit->MaxValue = 10;
    int fired = 0;
    edit->OnOutOfRange = [&](QObject *) { ++fired; };
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    edit->setValue(11);
    // The menu and the second window are declared outside the branches, so that they still exist
    // for the last check.
    QMenu menu;
    menu.addAction(QStringLiteral("Copiar"));
    QWidget other;
    if (popup) {
        menu.popup(edit->mapToGlobal(QPoint(0, 0)));
        // A menu is waited for until it is exposed, not active, since a pop-up need not become the
        // active window.
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
    } else {
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
    }
    QTest::qWait(20);
    QCOMPARE(fired, 0);
    // The menu or the other window must have kept its place, which shows that the focus was not
    // taken back.
    QVERIFY(popup ? menu.isVisible() : other.isActiveWindow());
}

QTEST_MAIN(TestNumEdit)
#include "tst_numedit.moc"
