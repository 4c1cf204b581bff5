#pragma once

#include <QHash>
#include <QStyledItemDelegate>
#include <functional>

class Query;

// Cell painters for grids over a dataset.

// A flag column ("1"/"0") drawn as a check box.
class CheckBoxDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit CheckBoxDelegate(QObject *parent = nullptr,
                              QString checkedValue = QStringLiteral("1"));
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    QString m_checked;
};

// A key column shown as the text of its key in a look-up list (read once from a dataset).
class LookupDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit LookupDelegate(QObject *parent = nullptr);
    void setList(Query &list, const QString &keyField, const QString &listField);
    QString displayText(const QVariant &value, const QLocale &locale) const override;

private:
    QHash<QString, QString> m_texts;
};

// Text colour chosen per row (for instance red for inactive rows); an invalid colour keeps
// the grid's own.
class RowColourDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using Colour = std::function<QColor(int row)>;
    RowColourDelegate(Colour colour, QObject *parent = nullptr);

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    Colour m_colour;
};
