#pragma once

class Query;

// Settings of the external integration read from a dataset positioned on a production line
// (no query runs).

// True when the line's "utiliza_integ_api_marovent" is 1.
bool UtilizaIntegracaoApi(Query &linha);
// The line's "modo_operacao_integracao" (null reads 0).
int ModoOperacaoIntegracao(Query &linha);
