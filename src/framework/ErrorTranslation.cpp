/*
 * Extracts the text of an exception and runs the database calls that go with an error. Each
 * database function uses a Query of its own and has the dialect write the package call, so a
 * missing database surfaces as the DbError of dialectOf.
 */
#include "ErrorTranslation.h"

#include "QueryDialect.h"
#include "db/DbError.h"
#include "db/Dialect.h"
#include "db/Query.h"

namespace ErrorTranslation {

QString mensagemTecnica(const std::exception &error)
{
    // A DbError carries its message as a QString; for other exceptions the bytes of what() are
    // read as UTF-8.
    if (const auto *db = dynamic_cast<const DbError *>(&error))
        return db->message();
    return QString::fromUtf8(error.what());
}

bool isAccountingError(const QString &message)
{
    // The match is case-sensitive and may fall anywhere in the text.
    return message.contains(QLatin1String("CTB_ONLINE"));
}

QString mensagemErro(const QString &raw)
{
    Query q;
    const Dialect &d = dialectOf(q);
    q.setSql(QStringLiteral("SELECT %1 AS mensagem %2")
                 .arg(d.functionSql(QStringLiteral("TORVA.PKG_ERRO.MENSAGEM_ERRO"),
                                    {QStringLiteral(":1")}),
                      d.fromDual()));
    // The raw text is bound to the :1 placed in the function call, so quotes in it can't break the
    // statement.
    q.setParam(QStringLiteral("1"), raw);
    q.open();
    return q.isEmpty() ? QString() : q.field(0).asString();
}

void gravaInconsistencia()
{
    Query q;
    q.setSql(dialectOf(q).callSql(
        QStringLiteral("TORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA"), {}));
    q.execSQL();
}

void zeraInconsistencia()
{
    Query q;
    q.setSql(dialectOf(q).callSql(
        QStringLiteral("TORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA"), {}));
    q.execSQL();
    // This runs after the package call and has no WHERE, so it covers the whole table.
    Query del;
    del.setSql(QStringLiteral("DELETE FROM torva_fis.inconsistencia_contabilizacao"));
    del.execSQL();
}

} // namespace ErrorTranslation
