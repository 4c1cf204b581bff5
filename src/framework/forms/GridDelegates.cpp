/*
 * Changes how grid cells are drawn while the model's data stays as it is: a value as a check box,
 * a key as its look-up text, a row in its own text colour.
 */
#include "GridDelegates.h"

#include "db/Query.h"

#include <QApplication>
#include <QPainter>

CheckBoxDelegate::CheckBoxDelegate(QObject *parent, QString checkedValue)
    : QStyledItemDelegate(parent)
    , m_checked(std::move(checkedValue))
{
}

void CheckBoxDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    // Removes the raw value, so the style draws just the cell's background and selection beneath
    // the box.
    cell.text.clear();
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
    QStyleOptionButton box;
    // The style supplies the indicator's size; the rectangle is then centred in the cell.
    box.rect = style->subElementRect(QStyle::SE_CheckBoxIndicator, &box, widget);
    box.rect.moveCenter(option.rect.center());
    box.state = QStyle::State_Enabled
                | (index.data(Qt::EditRole).toString() == m_checked ? QStyle::State_On
                                                                    : QStyle::State_Off);
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, widget);
}

LookupDelegate::LookupDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

// Copies the texts, so later changes in the list show after another call. A closed list leaves no
// texts.
void LookupDelegate::setList(Query &list, const QString &keyField, const QString &listField)
{
    m_texts.clear();
    if (!list.isActive())
        return;
    const int key = list.fieldByName(keyField).index();
    const int text = list.fieldByName(listField).index();
    for (int row = 0; row < list.recordCount(); ++row)
        m_texts.insert(list.cell(row, key).toString(), list.cell(row, text).toString());
}

QString LookupDelegate::displayText(const QVariant &value, const QLocale &) const
{
    // A key that is not in the list shows as blank.
    return m_texts.value(value.toString());
}

RowColourDelegate::RowColourDelegate(Colour colour, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_colour(std::move(colour))
{
}

void RowColourDelegate::initStyleOption(QStyleOptionViewItem *option,
                                        const QModelIndex &index) const
{
    // The base call fills the palette and must come first, or it could overwrite the colour set
    // below. An invalid colour keeps the normal text.
    QStyledItemDelegate::initStyleOption(option, index);
    const QColor c = m_colour ? m_colour(index.row()) : QColor();
    if (c.isValid())
        option->palette.setColor(QPalette::Text, c);
}
