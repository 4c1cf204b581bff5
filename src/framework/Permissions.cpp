/*
 * Asks the database which changes the session's user is barred from. Both entry points share
 * lerPermissoes; the one for a given screen first switches the session's screen, because the
 * package functions take no arguments and answer from session state, and then puts the former
 * screen back.
 */
#include "Permissions.h"

#include "QueryDialect.h"
#include "db/Database.h"
#include "db/Dialect.h"
#include "db/Query.h"

namespace {

Permissoes lerPermissoes(Query &q)
{
    const Dialect &d = dialectOf(q);
    // flag("NO_INSERT") gives COALESCE(<call to TORVA.PKG_TORVA.GET_NO_INSERT>, 0) AS NO_INSERT,
    // so a null answer becomes 0.
    const auto flag = [&](const char *name) {
        return QStringLiteral("COALESCE(%1, 0) AS %2")
            .arg(d.functionSql(QStringLiteral("TORVA.PKG_TORVA.GET_") + QLatin1String(name), {}),
                 QLatin1String(name));
    };
    q.setSql(QStringLiteral("SELECT %1, %2, %3 %4")
                 .arg(flag("NO_INSERT"), flag("NO_UPDATE"), flag("NO_DELETE"), d.fromDual()));
    q.open();
    Permissoes p;
    if (q.isEmpty())
        return p;
    // Fields are read by position and must follow the select list above. Only an exact 1 forbids;
    // with no row, all three stay false.
    p.NO_Insert = q.field(0).asInteger() == 1;
    p.NO_Update = q.field(1).asInteger() == 1;
    p.NO_Delete = q.field(2).asInteger() == 1;
    return p;
}

void definirTela(Database &db, const QString &tela)
{
    Query q(&db);
    q.setSql(db.dialect().callSql(QStringLiteral("TORVA.PKG_TORVA.SET_TELA"),
                                  {QStringLiteral("tela")}));
    q.setParam(QStringLiteral("tela"), tela);
    q.execSQL();
}

} // namespace

Permissoes LePermissoes()
{
    Query q;
    return lerPermissoes(q);
}

Permissoes LePermissoesDaTela(Database &db, const QString &tela)
{
    Query atual(&db);
    atual.setSql(QStringLiteral("SELECT %1 tela %2")
                     .arg(db.dialect().functionSql(QStringLiteral("TORVA.PKG_TORVA.GET_TELA"), {}),
                          db.dialect().fromDual()));
    atual.open();
    // Read before the switch, since definirTela overwrites the value in the session.
    const QString anterior = atual.isEmpty() ? QString() : atual.field(0).asString();
    definirTela(db, tela);
    Permissoes p;
    try {
        Query q(&db);
        p = lerPermissoes(q);
    } catch (...) {
        // The session outlives this call, so the former screen must return on the failure path
        // too, before the error goes on to the caller.
        definirTela(db, anterior);
        throw;
    }
    definirTela(db, anterior);
    return p;
}
