#include "Permissions.h"

#include "QueryDialect.h"
#include "db/Dialect.h"
#include "db/Query.h"

Permissoes LePermissoes()
{
    Query q;
    const Dialect &d = dialectOf(q);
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
    p.NO_Insert = q.field(0).asInteger() == 1;
    p.NO_Update = q.field(1).asInteger() == 1;
    p.NO_Delete = q.field(2).asInteger() == 1;
    return p;
}
