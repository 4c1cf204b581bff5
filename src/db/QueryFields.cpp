// Fields of a dataset: values of the current row, types, look-up by name.
#include "DbError.h"
#include "QueryPrivate.h"
#include "SqlValues.h"

// ---------------------------------------------------------------------------------------
// Field

QVariant Field::value() const
{
    // A field without a dataset, or a dataset without a current row, gives an invalid QVariant
    // rather than an error.
    if (!m_query)
        return {};
    const int r = m_query->m_current;
    const auto &rows = m_query->d->rows;
    if (r < 0 || r >= int(rows.size()))
        return {};
    // Includes edits not yet posted, since setFieldValue() writes into the same list that
    // valueAt() reads.
    return m_query->d->valueAt(rows[r], m_index);
}

QVariant Field::oldValue() const
{
    if (!m_query)
        return {};
    const int r = m_query->m_current;
    const auto &rows = m_query->d->rows;
    if (r < 0 || r >= int(rows.size()))
        return {};
    const Query::Row &row = rows[r];
    // Both tests are needed: during an insert the status is not set until post(), and a posted
    // cached insert is no longer in the Insert state.
    if (m_query->m_state == Query::State::Insert || row.status() == UpdateKind::Inserted)
        return {};
    return m_query->d->baseAt(row, m_index);
}

void Field::setValue(const QVariant &v)
{
    if (!m_query)
        throw DbError(QStringLiteral("Field '%1' has no dataset").arg(m_name));
    m_query->setFieldValue(m_index, v);
}

bool Field::isNull() const
{
    const QVariant v = value();
    // No current row and a database null look the same here.
    return !v.isValid() || v.isNull();
}

QString Field::asString() const
{
    const QVariant v = value();
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 gives "0.3", not
    // "0.30000000000000004".
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    return v.toString();
}

double Field::asFloat() const
{
    const QVariant v = value();
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : 0.0;
}

int Field::asInteger() const
{
    // Same rounding and zero fallback as asLargeInt(), for values that fit an int.
    return int(asLargeInt());
}

qlonglong Field::asLargeInt() const
{
    const QVariant v = value();
    bool ok = false;
    // Text goes through double because toLongLong() refuses decimals: "2.6" gives 3 instead of 0.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::QString) {
        const double d = v.toDouble(&ok);
        return ok ? qRound64(d) : 0;
    }
    const qlonglong n = v.toLongLong(&ok);
    return ok ? n : 0;
}

QDateTime Field::asDateTime() const
{
    // A value that cannot be converted yields an invalid QDateTime, so callers need no handler.
    try {
        return SqlValues::coerce(value(), QMetaType(QMetaType::QDateTime), m_name).toDateTime();
    } catch (const DbError &) {
        return {};
    }
}


// ---------------------------------------------------------------------------------------
// Fields

int Query::fieldCount() const
{
    return int(d->fields.size());
}

Field &Query::field(int index)
{
    if (index < 0 || index >= int(d->fields.size()))
        throw DbError(QStringLiteral("Field index %1 out of range").arg(index), sqlText());
    return d->fields[size_t(index)];
}

Field *Query::findField(const QString &name)
{
    // The keys are lower case, so the look-up ignores case. The pointer returned goes into
    // d->fields and lasts only while that vector is not rebuilt.
    const auto it = d->fieldIndex.constFind(name.toLower());
    if (it == d->fieldIndex.constEnd())
        return nullptr;
    return &d->fields[size_t(*it)];
}

Field &Query::fieldByName(const QString &name)
{
    if (Field *f = findField(name))
        return *f;
    throw DbError(QStringLiteral("Field '%1' not found").arg(name), sqlText());
}

QStringList Query::fieldNames() const
{
    QStringList names;
    names.reserve(int(d->fields.size()));
    for (const Field &f : d->fields)
        names << f.m_name;
    return names;
}

void Query::setFieldValue(int index, const QVariant &value)
{
    if (m_state != State::Edit && m_state != State::Insert)
        throw DbError(QStringLiteral("Dataset not in edit or insert mode (field '%1')")
                          .arg(d->fields[size_t(index)].m_name),
                      sqlText());
    const Field &f = d->fields[size_t(index)];
    // Converted before anything is stored, so a refused value leaves the row as it was.
    const QVariant v = SqlValues::coerce(value, f.m_type, f.m_name);
    d->edits(d->rows[size_t(m_current)]).values[index] = v;
    // From now on checkBrowseMode() posts this row instead of cancelling it.
    d->editTouched = true;
    emit rowChanged(m_current);
}

