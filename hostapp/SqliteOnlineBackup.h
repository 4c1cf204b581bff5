#pragma once

#include <QString>
#include <QStringList>

// A copy of an embedded (SQLite) plant database taken while stations write to it: the main
// file and every schema file attached to it, all as of one moment, through SQLite's online
// backup. A box is written across several files in one transaction, so the files are read
// under one read transaction: a station's commit waits the few milliseconds of the copy
// (its busy timeout is far longer) and no copy holds half a box.
namespace SqliteOnlineBackup {

// Copies the database whose main file is mainFile into folder (made when missing), under
// the same file names, so the copy opens as "folder/<main file name>". Returns the files
// written. Raises DbError when a file is missing, a copy already exists in folder, or SQLite
// refuses; nothing is left half-written under a final name.
QStringList copy(const QString &mainFile, const QString &folder);

// The same for a connection parameter list ("BACKEND=sqlite", "DATABASE=path"); refuses a
// PostgreSQL database, which pg_dump copies.
QStringList copyDatabase(const QStringList &connectionParams, const QString &folder);

} // namespace SqliteOnlineBackup
