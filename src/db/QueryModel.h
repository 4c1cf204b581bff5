#pragma once

#include <QAbstractTableModel>
#include <QPointer>

class Query;

// A grid's view of a dataset: one column per field, one row per record; editing a cell puts
// the dataset into edit on that row. The model resets only when the dataset opens, closes or
// puts all its rows back; rows inserted, removed or changed are told one by one. No exception
// leaves the model: a refused edit returns false.
class QueryModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit QueryModel(Query *query, QObject *parent = nullptr);

    Query *query() const { return m_query; }
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value,
                 int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Captions shown instead of field names.
    void setCaption(const QString &fieldName, const QString &caption);
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

private:
    QPointer<Query> m_query;
    QHash<QString, QString> m_captions;
    bool m_readOnly = true;
};
