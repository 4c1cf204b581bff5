#pragma once

#include <QString>

class Database;

// Runs one schema or data script on the calling thread's connection of a database: all of it
// or none (one transaction, unless the caller already holds one). A failing statement raises
// DbError naming the script and carrying the statement and the driver's text.
class ScriptRunner
{
public:
    explicit ScriptRunner(Database &db) : m_db(db) {}

    void run(const QString &scriptName, const QString &text) const;

private:
    void runSqlite(const QString &scriptName, const QString &text) const;
    void runPostgres(const QString &scriptName, const QString &text) const;

    Database &m_db;
};
