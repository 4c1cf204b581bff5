/*
 * Builds the one shared lock on the first call, thread-safely.
 */
#include "BloqueioImpressao.h"

TFixCriticalSection &BloqueioImpressao()
{
    static TFixCriticalSection bloqueio;
    return bloqueio;
}
