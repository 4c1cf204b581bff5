/*
 * Reads two settings from the dataset's current row without moving it, so the caller must open and
 * position it beforehand.
 */
#include "IntegrationFlags.h"

#include "db/Query.h"

bool UtilizaIntegracaoApi(Query &linha)
{
    const Field &f = linha.fieldByName(QStringLiteral("utiliza_integ_api_marovent"));
    return !f.isNull() && f.asInteger() == 1;
}

int ModoOperacaoIntegracao(Query &linha)
{
    return linha.fieldByName(QStringLiteral("modo_operacao_integracao")).asInteger();
}
