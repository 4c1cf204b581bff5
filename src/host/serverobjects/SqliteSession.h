#pragma once

#include <QString>
#include <QVariant>

struct sqlite3;

// What an Oracle session keeps in package variables, kept per SQLite connection: the functions
// of one connection share one of these as their user data.
struct SqliteSession
{
    QString databaseUser;             // upper case; "TORVA" when the connection has no user
    QVariant empresa;                 // company chosen for the session, null until set
    QString tela;                     // screen the permissions are asked for
    int cancelandoImpressao = 0;      // 1 while a lot entry is deleted as a cancelled print
    QString motivoNaoImpressao;       // reason written for such a deletion

    // The session of a handle, nullptr when none was made yet.
    static SqliteSession *find(sqlite3 *handle);
    // Makes and records the session of a handle; it is freed when the handle closes.
    static SqliteSession *create(sqlite3 *handle, const QString &connectionUser);
    // Called by SQLite when the connection closes.
    static void destroy(void *session);

    sqlite3 *handle = nullptr;
};
