#include "ClausulaIn.h"

#include "db/DbError.h"
#include "db/Query.h"

#include <QDateTime>

namespace {

enum class Target { Numero, Data, Caracter, Invalid };

Target targetOf(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return Target::Invalid;
    switch (value.metaType().id()) {
    // Integer columns arrive from the database layer as 64-bit values, so those count as
    // numbers too; booleans and characters do not.
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::UChar:
    case QMetaType::Float:
    case QMetaType::Double:
        return Target::Numero;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return Target::Data;
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return Target::Caracter;
    default:
        return Target::Invalid;
    }
}

// The text the value is bound as; the database converts it to the column's type. Date-times
// use the ISO form every backend reads without a session date format.
QString textOf(const QVariant &value, Target target)
{
    switch (target) {
    case Target::Numero:
        // A byte would otherwise turn into the character of that code.
        if (value.metaType().id() == QMetaType::UChar)
            return QString::number(value.toUInt());
        return value.toString();
    case Target::Data: {
        const QDateTime dt = value.metaType().id() == QMetaType::QDate
                                 ? value.toDate().startOfDay()
                                 : value.toDateTime();
        return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case Target::Caracter:
        return value.metaType().id() == QMetaType::QByteArray
                   ? QString::fromLocal8Bit(value.toByteArray())
                   : value.toString();
    case Target::Invalid:
        break;
    }
    return {};
}

} // namespace

void LimpaClausulaIn(int chave)
{
    Query q;
    q.setSql(QStringLiteral("DELETE FROM TORVA.CLAUSULA_IN WHERE CHAVE = :Chave"));
    q.setParam(QStringLiteral("Chave"), chave);
    q.execSQL();
}

void InsereClausulaIn(int chave, const QVariant &valor)
{
    const Target target = targetOf(valor);
    if (target == Target::Invalid)
        throw DbError(QStringLiteral("Tipo de dado inválido!"));
    Query q;
    q.addSql(QStringLiteral("INSERT INTO TORVA.CLAUSULA_IN ( CHAVE , "));
    switch (target) {
    case Target::Numero: q.addSql(QStringLiteral("NUMERO ) ")); break;
    case Target::Data: q.addSql(QStringLiteral("DATA )")); break;
    default: q.addSql(QStringLiteral("CARACTER ) ")); break;
    }
    q.addSql(QStringLiteral("VALUES ( :CHAVE , :DADOS )"));
    q.setParam(QStringLiteral("CHAVE"), chave);
    q.setParam(QStringLiteral("DADOS"), textOf(valor, target));
    q.execSQL();
}
