/*
 * Turns a missing database into an exception, so callers can use the returned reference without a
 * null check.
 */
#include "QueryDialect.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"

const Dialect &dialectOf(Query &query)
{
    Database *db = query.database();
    if (!db)
        throw DbError(QStringLiteral("Banco de dados não encontrado."));
    return db->dialect();
}
