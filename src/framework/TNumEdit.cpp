/*
 * A line edit whose text is the only store of the number: setValue writes it with fixed decimals
 * and Value parses it back on each call. Typed characters are filtered before they reach the text,
 * focus changes switch between the plain text and a painted, grouped one, and leaving the control
 * applies the range check. The separators come from the widget's locale.
 */
#include "TNumEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QTimer>

TNumEdit::TNumEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setProperty("torvaNumericEdit", true);
    setAlignment(m_alignment);
    setValue(0);
}

void TNumEdit::setAlignment(TAlignment alignment)
{
    m_alignment = alignment;
    switch (alignment) {
    case TAlignment::taLeftJustify:
        QLineEdit::setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        break;
    case TAlignment::taRightJustify:
        QLineEdit::setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        break;
    case TAlignment::taCenter: QLineEdit::setAlignment(Qt::AlignCenter); break;
    }
    if (hasFocus())
        selectAll();
    update();
}

void TNumEdit::setDecimals(int decimals)
{
    // Writing the value back rounds the text, so digits lost to fewer decimals do not return when
    // the count is raised again.
    const double v = Value();
    m_decimals = std::clamp(decimals, 0, 18);
    setValue(v);
}

QChar TNumEdit::decimalSeparator() const
{
    return locale().decimalPoint().at(0);
}

QString TNumEdit::fixedText(double value) const
{
    QLocale l = locale();
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(value, 'f', m_decimals);
}

double TNumEdit::Value() const
{
    // A text equal to the object's name counts as zero; otherwise a name such as NumEdit1 would be
    // read as 1.
    const QString t = text();
    if (!objectName().isEmpty() && t == objectName())
        return 0;
    const QChar sep = decimalSeparator();
    // The leading zero makes empty text 0 and ",5" 0.5 with a decimal comma. Other characters are
    // skipped, so "1.234,50" collects "01234.50" and gives 1234.5.
    QString digits = QStringLiteral("0");
    bool separatorSeen = false;
    for (const QChar c : t) {
        if (c.isDigit()) {
            digits += c;
        } else if (c == sep && !separatorSeen) {
            digits += QLatin1Char('.');
            separatorSeen = true;
        }
    }
    const double v = digits.toDouble();
    return t.startsWith(QLatin1Char('-')) ? -v : v;
}

void TNumEdit::setValue(double value)
{
    setText(fixedText(value));
    if (hasFocus())
        selectAll();
    update();
}

QString TNumEdit::formattedText() const
{
    if (!ShowSeparator)
        return fixedText(Value());
    return locale().toString(Value(), 'f', m_decimals);
}

bool TNumEdit::inRange() const
{
    if (MinValue == 0 && MaxValue == 0)
        return true;
    const double v = Value();
    return MinValue <= v && v <= MaxValue;
}

void TNumEdit::refuse()
{
    QApplication::beep();
}

void TNumEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // Rewriting the text from Value drops grouping and stray characters before editing starts.
    setText(fixedText(Value()));
    selectAll();
    // The press that brought the focus is delivered after this event and would clear the
    // selection, so mousePressEvent needs the flag to select again.
    m_selectOnClick = event->reason() == Qt::MouseFocusReason;
}

void TNumEdit::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    if (m_selectOnClick) {
        m_selectOnClick = false;
        selectAll(); // a click into an unfocused box selects everything
    }
}

void TNumEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Only a move to another control of this window is checked: going to another window or
    // opening a pop-up menu must not pull the focus back here.
    const QWidget *next = QApplication::focusWidget();
    const bool otherControlHere = next && next != this && next->window() == window()
                                  && event->reason() != Qt::ActiveWindowFocusReason
                                  && event->reason() != Qt::PopupFocusReason;
    if (!otherControlHere || inRange()) {
        update();
        return;
    }
    if (OnOutOfRange)
        OnOutOfRange(this);
    else
        refuse();
    // The focus has already moved on; take it back once the move is complete.
    QTimer::singleShot(0, this, [this] {
        // Runs only if the edit still exists, because it is the timer's context object.
        setFocus(Qt::OtherFocusReason);
        selectAll();
    });
}

// setText moves the cursor to the end, so it is put back by hand: position 2 in "12" becomes 3 in
// "-12", and the reverse. Zero gets no sign, but one already there can be removed.
void TNumEdit::toggleSign()
{
    const int pos = cursorPosition();
    QString t = text();
    if (t.startsWith(QLatin1Char('-'))) {
        t.remove(0, 1);
        setText(t);
        setCursorPosition(std::max(pos - 1, 0));
    } else if (Value() != 0) {
        setText(QLatin1Char('-') + t);
        setCursorPosition(pos + 1);
    }
}

void TNumEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Paste)
        || event->matches(QKeySequence::Cut)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    QString typed = event->text();
    const bool backspace = event->key() == Qt::Key_Backspace;
    // Navigation and other keys that type nothing are the edit's own business.
    if (!backspace && (typed.isEmpty() || !typed.at(0).isPrint())) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QChar sep = decimalSeparator();
    QChar key = backspace ? QChar(u'\b') : typed.at(0);
    if (key == QLatin1Char(',') || key == QLatin1Char('.'))
        key = sep;
    const bool minus = key == QLatin1Char('-');
    const bool accepted = key.isDigit() || minus || key == sep || backspace;
    const bool nothingSelected = !hasSelectedText();
    const bool allSelected = hasSelectedText() && selectedText() == text();
    // With the cursor before the sign of a negative number only a minus is let through, as a digit
    // there would land left of the sign. A selection lifts this, since typing replaces it.
    if (!accepted || (Value() < 0 && cursorPosition() == 0 && nothingSelected && !minus)
        || (key == sep && m_decimals == 0)) {
        refuse();
        return;
    }
    // With everything selected, minus starts a new negative number instead: it falls through to
    // the insert and replaces the text with "-".
    if (minus && !allSelected) {
        toggleSign();
        return;
    }
    const qsizetype sepAt = text().indexOf(sep);
    if (key == sep) {
        if (sepAt >= 0 && !allSelected) {
            setCursorPosition(int(sepAt) + 1);
            return;
        }
        // A separator typed inside a whole number turns the digits behind it into decimals, so the
        // surplus is cut first: "12345" with the cursor after the 1 and two decimals becomes
        // "123", then "1,23".
        if (!allSelected && text().size() - cursorPosition() > m_decimals) {
            const QString t = text().left(cursorPosition() + m_decimals);
            const int pos = cursorPosition();
            setText(t);
            setCursorPosition(pos);
        }
        insert(QString(sep));
        return;
    }
    // With the decimals full, a digit typed among them pushes the last one out: 4 typed right
    // after the separator of "1,23" gives "1,42". At the end of the text the key is refused.
    if (!backspace && sepAt >= 0 && nothingSelected && cursorPosition() > sepAt
        && text().size() - sepAt - 1 >= m_decimals) {
        if (cursorPosition() < text().size()) {
            const int pos = cursorPosition();
            setText(text().left(text().size() - 1));
            setCursorPosition(pos);
        } else {
            refuse();
            return;
        }
    }
    if (backspace) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    insert(QString(key));
}

void TNumEdit::paintEvent(QPaintEvent *event)
{
    // Without focus the frame is drawn by the style and formattedText painted inside it; text()
    // stays as it was.
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter p(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &p, this);
    const QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this)
                        .adjusted(2, 0, -1, 0); // right alignment ends one pixel early
    p.setPen(isEnabled() ? palette().color(QPalette::Text) : QColor(Qt::gray));
    p.drawText(r, int(QLineEdit::alignment()), formattedText());
}
