#include "ValueLookups.h"

#include "SqlIdentifier.h"
#include "db/DbError.h"
#include "db/Query.h"

QVariant BuscaValor(const QString &tabela, const QString &campoRetorno, const QString &campoChave,
                    const QString &condicaoExtra, const QVariant &valorChave)
{
    Query q;
    // The parameter is named, not ":1": the dataset layer takes names that start with a letter.
    q.addSql(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :chave")
                 .arg(campoRetorno, tabela, campoChave));
    if (!condicaoExtra.isEmpty())
        q.addSql(QStringLiteral("AND (%1)").arg(condicaoExtra));
    const QString key = valorChave.isNull() ? QString() : valorChave.toString();
    // An empty key matches no row, as empty text is null in the ERP's original database; a
    // bound null keeps that on backends where '' is a value of its own.
    if (key.isEmpty())
        q.param(QStringLiteral("chave")).clear();
    else
        q.setParam(QStringLiteral("chave"), key);
    q.open();
    if (q.isEmpty())
        return {};
    return q.field(0).value();
}

QVariant ValorConfiguracao(const QString &coluna)
{
    if (!SqlIdentifier::isPlain(coluna))
        throw DbError(
            QStringLiteral("Nome de coluna de configuração inválido: %1").arg(coluna));
    Query q;
    q.setSql(QStringLiteral("SELECT %1 FROM TORVA.CONFIG_TORVA").arg(coluna));
    q.open();
    if (q.isEmpty())
        return {};
    return q.fieldByName(coluna).value();
}
