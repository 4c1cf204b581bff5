#pragma once

#include <QString>

class Database;

// What the session's user may not do on the session's screen; asked of the database each time
// a list window shows or a detail window opens. A null answer counts as allowed.
struct Permissoes
{
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
};

// Runs the permission query on "Data_Base"; a database error propagates.
Permissoes LePermissoes();

// The rights of the session's user on the given screen, asked with the same rule; the
// session's own screen is set back afterwards. A database error propagates.
Permissoes LePermissoesDaTela(Database &db, const QString &tela);
