/*
 * Passes dataset signals to the control's refresh callback and user input to the field, which is
 * looked up by name on each access.
 */
#include "FieldLink.h"

#include "db/Query.h"

FieldLink::FieldLink(QObject *parent)
    : QObject(parent)
{
}

void FieldLink::bind(Query *dataset, const QString &fieldName)
{
    // Otherwise a rebound control would still follow its former dataset.
    disconnect(m_reset);
    disconnect(m_row);
    disconnect(m_current);
    m_dataset = dataset;
    m_fieldName = fieldName;
    if (dataset) {
        m_reset = connect(dataset, &Query::reset, this, &FieldLink::changed);
        m_row = connect(dataset, &Query::rowChanged, this, &FieldLink::changed);
        m_current = connect(dataset, &Query::currentChanged, this, &FieldLink::changed);
    }
    changed();
}

Field *FieldLink::field() const
{
    if (!m_dataset || !m_dataset->isActive() || m_dataset->recNo() < 0)
        return nullptr;
    return m_dataset->findField(m_fieldName);
}

QVariant FieldLink::value() const
{
    const Field *f = field();
    return f ? f->value() : QVariant();
}

bool FieldLink::write(const QVariant &value)
{
    Field *f = field();
    if (!f)
        return false;
    // edit and setValue can signal back into changed, which this flag silences. It must also be
    // cleared on an exception, or the control would stop refreshing.
    m_writing = true;
    try {
        if (m_dataset->state() == Query::State::Browse)
            m_dataset->edit();
        f->setValue(value);
    } catch (...) {
        m_writing = false;
        throw;
    }
    m_writing = false;
    return true;
}

void FieldLink::changed()
{
    if (!m_writing && refresh)
        refresh();
}
