/*
 * Picks the time: a set clock, the box's own, else the server's.
 */
#include "ContextoEstacao.h"

#include "framework/ServerFunctions.h"

QDateTime ContextoEstacao::DataHoraServidor() const
{
    if (relogioServidor)
        return relogioServidor();
    return agoraCaixa.isValid() ? agoraCaixa : ::DataHoraServidor();
}
