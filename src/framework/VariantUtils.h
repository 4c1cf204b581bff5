#pragma once

#include <QVariant>

// The value for a condition: a number counts as true when not zero.
QVariant Iif(const QVariant &condicao, const QVariant &seVerdadeiro, const QVariant &seFalso);
