#pragma once

#include "TestDatabase.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"

#include <QStringList>

// Runs statements on the calling thread's connection of the test database.
inline void execAll(Database &db, const QStringList &statements)
{
    for (const QString &sql : statements) {
        Query q(&db);
        q.setSql(sql);
        q.execSQL();
    }
}

// Value of a one-row, one-column SELECT.
inline QVariant scalar(Database &db, const QString &sql)
{
    Query q(&db);
    q.setSql(sql);
    q.open();
    return q.isEmpty() ? QVariant() : q.field(0).value();
}

// Names the driver gives back for a column ("X1" on SQLite, "x1" on PostgreSQL).
inline QStringList upper(const QStringList &names)
{
    QStringList out;
    for (const QString &n : names)
        out << n.toUpper();
    return out;
}
