/*
 * Compares the current record field by field and stops at the first difference; the dataset's
 * state picks the test, while blobs are compared by value in any state.
 */
#include "RecordChanges.h"

#include "db/Query.h"

namespace {

bool isBlob(const Field &field)
{
    return field.type().id() == QMetaType::QByteArray;
}

QString textOf(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

} // namespace

bool RegistroAlterado(Query *dataset)
{
    if (!dataset || !dataset->isActive() || dataset->isEmpty())
        return false;
    const Query::State state = dataset->state();
    for (int i = 0; i < dataset->fieldCount(); ++i) {
        Field &field = dataset->field(i);
        if (isBlob(field)) {
            if (field.value() != field.oldValue())
                return true;
            continue;
        }
        if (state == Query::State::Edit) {
            if (textOf(field.value()) != textOf(field.oldValue()))
                return true;
        } else if (state == Query::State::Insert) {
            if (!field.isNull())
                return true;
        }
    }
    // In states other than Edit and Insert only a changed blob gives true.
    return false;
}
