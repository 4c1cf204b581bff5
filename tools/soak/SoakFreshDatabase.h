#pragma once

#include <QString>

// A new database with the demo plant: on PostgreSQL a database of the given name on the
// server of `url` (dropped first when it is there), on SQLite the file made anew. Returns
// the url of the new database, empty with the reason in *error.
QString makeFreshDatabase(const QString &url, const QString &name, const QString &dbInitBinary,
                          QString *error);
