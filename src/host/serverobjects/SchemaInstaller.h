#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

class Database;

// Creates the ERP's schemas, tables, views, sequences and server objects on a database, and
// loads the demo plant. The scripts are built into the library.
class SchemaInstaller
{
public:
    // Idempotent: runs every schema script of the database's backend (the common ones and the
    // backend's own, by file name). On SQLite the server functions are registered on the
    // connection first. Raises DbError naming the script and the failing statement.
    static void install(Database &db);

    // Runs the demo scripts; dates in them are relative to the server's current date.
    static void loadDemo(Database &db);

    // Resource paths of the schema scripts of a backend ("sqlite" or "postgres"), in run
    // order, and of the demo scripts.
    static QStringList schemaScripts(const QString &backend);
    static QStringList demoScripts();

    // Replaces {{TODAY}}, {{TODAY+N}}, {{TODAY-N}} by date literals 'yyyy-mm-dd' and {{NOW}}
    // by 'yyyy-mm-dd hh:mm:ss'. Inside a quoted literal only the bare value is put in.
    static QString substituteDates(const QString &sql, const QDateTime &now);
};
