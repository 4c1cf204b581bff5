/*
 * Presents a dataset to Qt's item views as a table without keeping any cell data: counts, values
 * and headings are read from the dataset when asked for. The constructor turns the dataset's
 * signals into model notices. Edits run the other way: setData() moves the dataset to the row,
 * puts it into edit and sets the field, and the rowChanged signal that follows refreshes the view.
 * Posting is left to the dataset, which does it when it leaves the row.
 */
#include "QueryModel.h"

#include "Query.h"

#include <QDateTime>

QueryModel::QueryModel(Query *query, QObject *parent)
    : QAbstractTableModel(parent)
    , m_query(query)
{
    if (!query)
        return;
    connect(query, &Query::reset, this, [this] {
        beginResetModel();
        endResetModel();
    });
    // Rows that come and go keep the view's selection, current row and scroll.
    connect(query, &Query::rowAboutToBeInserted, this,
            [this](int row) { beginInsertRows(QModelIndex(), row, row); });
    // Must follow the matching begin call with the row added in between; Query::insertRow() emits
    // its two signals around the change for this reason.
    connect(query, &Query::rowInserted, this, [this] { endInsertRows(); });
    connect(query, &Query::rowAboutToBeRemoved, this,
            [this](int row) { beginRemoveRows(QModelIndex(), row, row); });
    connect(query, &Query::rowRemoved, this, [this] { endRemoveRows(); });
    connect(query, &Query::rowChanged, this, [this](int row) {
        // The signal can carry a position outside the table, for which no valid index exists.
        if (row < 0 || row >= rowCount())
            return;
        emit dataChanged(index(row, 0), index(row, std::max(0, columnCount() - 1)));
    });
    // QPointer is already null when destroyed() arrives, so the reset makes the view read an empty
    // table.
    connect(query, &QObject::destroyed, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

int QueryModel::rowCount(const QModelIndex &parent) const
{
    // A table's cells have no children, so a valid parent has no rows.
    if (parent.isValid() || !m_query || !m_query->isActive())
        return 0;
    return m_query->recordCount();
}

int QueryModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_query)
        return 0;
    return m_query->fieldCount();
}

QVariant QueryModel::data(const QModelIndex &index, int role) const
{
    if (!m_query || !index.isValid())
        return {};
    // cell() answers a position out of range with an invalid value, which then shows as blank.
    const QVariant &v = m_query->cell(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole:
        if (!v.isValid() || v.isNull())
            return QString();
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
        if (v.typeId() == QMetaType::Double)
            return QString::number(v.toDouble(), 'g', 15);
        return v.toString();
    // The raw value keeps its type and its null for the editor.
    case Qt::EditRole:
        return v;
    default:
        return {};
    }
}

bool QueryModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!m_query || m_readOnly || role != Qt::EditRole || !index.isValid())
        return false;
    // Nothing thrown here may reach the view: a refused value, a save the dataset's handlers
    // stop (a before-post's silent abort included) or a failing write all just refuse the
    // edit, and the dataset keeps its state and the user's values.
    try {
        // moveTo() posts the edit under way, so it is called only for a different row; cells
        // changed in the same row gather in one edit.
        if (m_query->recNo() != index.row())
            m_query->moveTo(index.row());
        m_query->edit();
        m_query->field(index.column()).setValue(value);
    } catch (...) {
        return false;
    }
    return true;
}

QVariant QueryModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (role != Qt::DisplayRole || !m_query)
        return QAbstractTableModel::headerData(section, o, role);
    if (o == Qt::Vertical)
        return section + 1;
    if (section < 0 || section >= m_query->fieldCount())
        return {};
    QString name;
    try {
        name = m_query->field(section).name();
    } catch (...) {
        return {};
    }
    // setCaption() stores lower-case keys, so this must look up the same way; without a caption
    // the field name is shown.
    return m_captions.value(name.toLower(), name);
}

Qt::ItemFlags QueryModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (!m_readOnly && index.isValid())
        f |= Qt::ItemIsEditable;
    return f;
}

void QueryModel::setCaption(const QString &fieldName, const QString &caption)
{
    m_captions.insert(fieldName.toLower(), caption);
    // Captions may be set before there are fields; they are kept, and no notice goes out because
    // the last column would be -1.
    if (m_query && m_query->fieldCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, m_query->fieldCount() - 1);
}
