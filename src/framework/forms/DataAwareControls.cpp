/*
 * Connects Qt input widgets to a dataset field through a FieldLink. Each constructor installs a
 * refresh callback that shows the field and connects a change signal to the link's write, run
 * inside ApplicationErrorHandler::guard; setDataField then binds the link, which shows the current
 * value at once. Showing a value must not count as user input: the edit, check box, radio group
 * and look-up combo listen to signals Qt sends just for user actions, while the memo and date edit
 * have to raise m_refreshing around the update.
 */
#include "DataAwareControls.h"

#include "framework/ApplicationErrorHandler.h"
#include "db/Query.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Tests for zero length, so a single space is still written as text.
QVariant textOrNull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

} // namespace

TDBEdit::TDBEdit(QWidget *parent)
    : QLineEdit(parent)
{
    m_link.refresh = [this] {
        const Field *f = m_link.field();
        // setText does not emit textEdited, so showing a row writes nothing back.
        setText(f ? f->asString() : QString());
    };
    connect(this, &QLineEdit::textEdited, this, [this](const QString &text) {
        ApplicationErrorHandler::guard([&] { m_link.write(textOrNull(text)); });
    });
}

void TDBEdit::setDataField(Query *dataset, const QString &fieldName)
{
    m_link.bind(dataset, fieldName);
}

// Qt also sends this event when the window loses activation or a popup opens, so OnExit can run
// with the text unchanged.
void TDBEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (OnExit) {
        const auto handler = OnExit; // the handler may be detached while it runs
        ApplicationErrorHandler::guard([&] { handler(this); });
    }
}

TDBCheckBox::TDBCheckBox(const QString &caption, QWidget *parent)
    : QCheckBox(caption, parent)
{
    m_link.refresh = [this] {
        const Field *f = m_link.field();
        // Anything other than ValueChecked shows as unchecked, including a missing row.
        setChecked(f && f->asString() == ValueChecked);
    };
    connect(this, &QCheckBox::clicked, this, [this](bool checked) {
        ApplicationErrorHandler::guard(
            [&] { m_link.write(checked ? ValueChecked : ValueUnchecked); });
    });
}

void TDBCheckBox::setDataField(Query *dataset, const QString &fieldName)
{
    m_link.bind(dataset, fieldName);
}

TDBRadioGroup::TDBRadioGroup(const QString &caption, const QStringList &items,
                             const QStringList &values, QWidget *parent)
    : QGroupBox(caption, parent)
    , m_group(new QButtonGroup(this))
    , m_values(values)
{
    auto *layout = new QVBoxLayout(this);
    // The button id is the position in both lists: the button of items[2] stores values[2]. The
    // two lists must therefore run in parallel.
    for (qsizetype i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items.at(i), this);
        m_group->addButton(button, int(i));
        layout->addWidget(button);
    }
    m_group->setExclusive(true);
    m_link.refresh = [this] {
        const Field *f = m_link.field();
        // Ids start at 0, so -1 matches no button and leaves the whole group unchecked.
        const int i = f ? int(m_values.indexOf(f->asString())) : -1;
        // An exclusive group cannot show "none" without dropping exclusivity for a moment.
        m_group->setExclusive(false);
        for (QAbstractButton *b : m_group->buttons())
            b->setChecked(m_group->id(b) == i);
        m_group->setExclusive(true);
    };
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) {
        ApplicationErrorHandler::guard([&] { m_link.write(m_values.value(id)); });
    });
}

void TDBRadioGroup::setDataField(Query *dataset, const QString &fieldName)
{
    m_link.bind(dataset, fieldName);
}

int TDBRadioGroup::itemIndex() const
{
    return m_group->checkedId();
}

TDBLookupComboBox::TDBLookupComboBox(QWidget *parent)
    : QComboBox(parent)
{
    setProperty("torvaLookupCombo", true);
    m_link.refresh = [this] { show(m_link.value()); };
    // activated fires for a choice by the user, not for setCurrentIndex, so show can select an
    // item without writing.
    connect(this, &QComboBox::activated, this, [this](int index) {
        ApplicationErrorHandler::guard([&] { m_link.write(itemData(index)); });
    });
}

void TDBLookupComboBox::setDataField(Query *dataset, const QString &fieldName)
{
    m_link.bind(dataset, fieldName);
}

void TDBLookupComboBox::setListSource(Query &list, const QString &keyField,
                                      const QString &listField)
{
    // The old items go first, so a closed list leaves the combo empty.
    clear();
    if (list.isActive()) {
        const int key = list.fieldByName(keyField).index();
        const int text = list.fieldByName(listField).index();
        for (int row = 0; row < list.recordCount(); ++row)
            addItem(list.cell(row, text).toString(), list.cell(row, key));
    }
    // Qt selects the first item added to an empty combo, so the selection must be set again from
    // the field, or a value the field does not hold would be shown.
    show(m_link.value());
}

// Selects the item of a key; it does not affect the widget's visibility. Keys are compared as
// text, so the number 7 finds "7". The first match wins, and a null or unknown key gives index -1,
// which shows blank.
void TDBLookupComboBox::show(const QVariant &key)
{
    int found = -1;
    if (key.isValid() && !key.isNull()) {
        for (int i = 0; i < count() && found < 0; ++i)
            if (itemData(i).toString() == key.toString())
                found = i;
    }
    setCurrentIndex(found);
}

TDBMemo::TDBMemo(QWidget *parent)
    : QPlainTextEdit(parent)
{
    m_link.refresh = [this] {
        // setPlainText emits textChanged as typing does; without the flag, moving to another row
        // would write to the field and put the dataset into edit.
        m_refreshing = true;
        const Field *f = m_link.field();
        setPlainText(f ? f->asString() : QString());
        m_refreshing = false;
    };
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_refreshing)
            ApplicationErrorHandler::guard([&] { m_link.write(textOrNull(toPlainText())); });
    });
}

void TDBMemo::setDataField(Query *dataset, const QString &fieldName)
{
    m_link.bind(dataset, fieldName);
}

TDBDateEdit::TDBDateEdit(QWidget *parent)
    : QDateEdit(parent)
{
    setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    setCalendarPopup(true);
    // QDateEdit always holds a date, so the minimum stands for null in refresh, in the write below
    // and in clearDate.
    setMinimumDate(QDate(1752, 9, 14));
    setSpecialValueText(QStringLiteral(" ")); // shown for the minimum date: no date
    m_link.refresh = [this] {
        m_refreshing = true;
        const Field *f = m_link.field();
        const QDate d = f && !f->isNull() ? f->asDateTime().date() : QDate();
        setDate(d.isValid() ? d : minimumDate());
        m_refreshing = false;
    };
    connect(this, &QDateEdit::dateChanged, this, [this](QDate d) {
        if (m_refreshing)
            return;
        ApplicationErrorHandler::guard([&] {
            // 5 March 2024 is written as 05/03/2024 00:00, the minimum date as null.
            m_link.write(d == minimumDate() ? QVariant() : QVariant(QDateTime(d, QTime(0, 0))));
        });
    });
}

void TDBDateEdit::setDataField(Query *dataset, const QString &fieldName)
{
    m_link.bind(dataset, fieldName);
}

// The change signal writes the null. If the box is already blank the date does not change and
// nothing is written.
void TDBDateEdit::clearDate()
{
    setDate(minimumDate());
}
