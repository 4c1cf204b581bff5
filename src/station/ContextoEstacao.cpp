#include "ContextoEstacao.h"

#include "framework/ServerFunctions.h"

QDateTime ContextoEstacao::DataHoraServidor() const
{
    return relogioServidor ? relogioServidor() : ::DataHoraServidor();
}
