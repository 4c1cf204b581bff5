/*
 * Takes the native SQLite pointer out of Qt's driver handle after checking its type; the driver
 * keeps ownership, so callers must not close it.
 */
#include "SqliteHandle.h"

#include <QSqlDriver>
#include <QVariant>

sqlite3 *SqliteHandle::of(const QSqlDatabase &connection)
{
    if (connection.driverName() != QLatin1String("QSQLITE") || !connection.isOpen())
        return nullptr;
    const QVariant v = connection.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(v.constData());
}
