/*
 * Picks one of two values that have both been evaluated already.
 */
#include "VariantUtils.h"

QVariant Iif(const QVariant &condicao, const QVariant &seVerdadeiro, const QVariant &seFalso)
{
    return condicao.toBool() ? seVerdadeiro : seFalso;
}
