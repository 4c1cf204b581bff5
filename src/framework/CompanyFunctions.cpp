/*
 * Looks up company data with one short query per call. Two of the functions take the company from
 * GET_EMPRESA on the database session, written in the query's own dialect, so their answer follows
 * that session's state; the other uses the code its caller passes.
 */
#include "CompanyFunctions.h"

#include "AsciiText.h"
#include "QueryDialect.h"
#include "db/Database.h"
#include "db/Query.h"

QString NomeEmpresa(double codigoEmpresa)
{
    if (codigoEmpresa <= 0)
        return QStringLiteral("<Todas>");
    Query q;
    q.setSql(QStringLiteral(
        "select RAZAO_SOCIAL NOME from TORVA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"));
    q.setParam(QStringLiteral("empresa"), codigoEmpresa);
    q.open();
    if (q.isEmpty())
        return {};
    return UpperAscii(q.fieldByName(QStringLiteral("NOME")).asString());
}

QImage LogotipoEmpresa()
{
    // The try opens before the query is built, so a DbError from dialectOf ends in the same null
    // image as a failing statement.
    try {
        Query q;
        const Dialect &dialect = dialectOf(q);
        q.setSql(QStringList{
            QStringLiteral("SELECT LOGOTIPO FROM TORVA_FIS.EMPRESA"),
            QStringLiteral(" WHERE CODIGO_EMPRESA = ")
                + dialect.functionSql(QStringLiteral("TORVA.PKG_TORVA.GET_EMPRESA"), {})});
        q.open();
        if (q.isEmpty())
            return {};
        const Field &logo = q.fieldByName(QStringLiteral("LOGOTIPO"));
        if (logo.isNull())
            return {};
        // loadFromData recognises the format from the bytes; bytes it can't decode leave the image
        // null, the same result as having no logo.
        QImage image;
        image.loadFromData(logo.value().toByteArray());
        return image;
    } catch (...) {
        // A missing logo never stops a report.
        return {};
    }
}

QVariant EmpresaAtual()
{
    Query q;
    const Dialect &dialect = dialectOf(q);
    q.setSql(QStringLiteral("select %1 EMPRESA %2")
                 .arg(dialect.functionSql(QStringLiteral("TORVA.PKG_TORVA.GET_EMPRESA"), {}),
                      dialect.fromDual()));
    q.open();
    if (q.isEmpty())
        return QVariant(0);
    return QVariant(q.fieldByName(QStringLiteral("EMPRESA")).asInteger());
}
