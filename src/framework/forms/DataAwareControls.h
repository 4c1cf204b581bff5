#pragma once

#include "FieldLink.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <functional>

class QButtonGroup;

// Controls bound to one field of a dataset (DataSource + DataField). Each shows the current
// row's value and writes what the user changes into the field at once.

// A data-aware edit box. Empty text writes null. OnExit runs when the box loses the focus
// (the detail window runs it itself when saving, see ExecutaOnExit).
class TDBEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TDBEdit(QWidget *parent = nullptr);
    void setDataField(Query *dataset, const QString &fieldName);
    FieldLink &link() { return m_link; }

    std::function<void(QWidget *sender)> OnExit;

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    FieldLink m_link;
};

// A check box storing ValueChecked / ValueUnchecked ("1" / "0").
class TDBCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit TDBCheckBox(const QString &caption, QWidget *parent = nullptr);
    void setDataField(Query *dataset, const QString &fieldName);

    QString ValueChecked = QStringLiteral("1");
    QString ValueUnchecked = QStringLiteral("0");

private:
    FieldLink m_link;
};

// A radio group: one button per item, storing the matching entry of Values.
class TDBRadioGroup : public QGroupBox
{
    Q_OBJECT
public:
    TDBRadioGroup(const QString &caption, const QStringList &items, const QStringList &values,
                  QWidget *parent = nullptr);
    void setDataField(Query *dataset, const QString &fieldName);
    int itemIndex() const; // -1 when the value is none of Values

private:
    FieldLink m_link;
    QButtonGroup *m_group = nullptr;
    QStringList m_values;
};

// A look-up combo: shows ListField of the list rows and stores their KeyField.
class TDBLookupComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit TDBLookupComboBox(QWidget *parent = nullptr);
    void setDataField(Query *dataset, const QString &fieldName);
    // The rows offered: read once from an open dataset (or re-read by calling again).
    void setListSource(Query &list, const QString &keyField, const QString &listField);

private:
    void show(const QVariant &key);
    FieldLink m_link;
};

// A memo over a text field.
class TDBMemo : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit TDBMemo(QWidget *parent = nullptr);
    void setDataField(Query *dataset, const QString &fieldName);

private:
    FieldLink m_link;
    bool m_refreshing = false;
};

// A date edit ("dd/MM/yyyy"); a null date shows blank. Writes the date at midnight.
class TDBDateEdit : public QDateEdit
{
    Q_OBJECT
public:
    explicit TDBDateEdit(QWidget *parent = nullptr);
    void setDataField(Query *dataset, const QString &fieldName);
    void clearDate(); // the user empties the date

private:
    FieldLink m_link;
    bool m_refreshing = false;
};
