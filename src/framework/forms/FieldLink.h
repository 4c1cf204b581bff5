#pragma once

#include "db/Query.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>


// Ties one control to one field of a dataset: the control shows the current row's value and
// writes what the user types, putting the dataset into edit first. The control's own writes
// never come back to it as a refresh, so the caret stays where the user left it.
class FieldLink : public QObject
{
    Q_OBJECT
public:
    explicit FieldLink(QObject *parent = nullptr);

    void bind(Query *dataset, const QString &fieldName);
    Query *dataset() const { return m_dataset; }
    QString fieldName() const { return m_fieldName; }

    // The field of the current row; nullptr when the dataset is closed, empty or lacks it.
    Field *field() const;
    QVariant value() const;
    // Writes a value typed by the user (null for none); false when there is no row to write.
    bool write(const QVariant &value);

    // Called whenever the shown value may have changed.
    std::function<void()> refresh;

private:
    void changed();

    QPointer<Query> m_dataset;
    QString m_fieldName;
    QMetaObject::Connection m_reset, m_row, m_current;
    bool m_writing = false;
};
