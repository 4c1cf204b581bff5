/*
 * Re-sorts a dataset by one of its fields, replacing its SQL and opening it again while a scope
 * object holds the wait cursor.
 */
#include "GridSort.h"

#include "framework/SqlMarkers.h"
#include "db/Query.h"

#include <QApplication>

namespace {

struct WaitCursor
{
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

void SortByTitle(Query &dataset, int fieldIndex, const char *direction)
{
    if (fieldIndex < 0 || fieldIndex >= dataset.fieldCount())
        return;
    // The name is taken before setSql replaces the statement that the fields belong to.
    const QString name = dataset.field(fieldIndex).name();
    WaitCursor wait;
    dataset.setSql(SqlMarkers::sortBy(dataset.sql(), name,
                                      direction ? QLatin1String(direction) : QLatin1String()));
    dataset.open();
}
