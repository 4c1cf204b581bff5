/*
 * Builds a one-parameter procedure call in the dialect of the named database and executes it on a
 * Query bound to that name.
 */
#include "LayoutUsage.h"

#include "QueryDialect.h"
#include "db/Database.h"
#include "db/Query.h"

void SetarDataUtilizacaoLayout(const QString &databaseName, double idLayoutExp)
{
    Query q(databaseName);
    q.setSql(dialectOf(q).callSql(
        QStringLiteral("TORVA_VEN.PKG_LAYOUT_EXP.SETAR_DATA_UTILIZACAO"),
        {QStringLiteral("id_layout_exp")}));
    q.setParam(QStringLiteral("ID_LAYOUT_EXP"), idLayoutExp);
    q.execSQL();
}
