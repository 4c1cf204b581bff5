#pragma once

#include <QVariant>

// The IN-list scratch table: a caller picks a key, empties it, adds values one by one and then
// uses "select numero from torva.clausula_in where chave = <key>" in its statement.

void LimpaClausulaIn(int chave);

// Numbers go to NUMERO, date-times to DATA, text to CARACTER. Any other type (null, boolean,
// characters, lists...) raises "Tipo de dado inválido!" and writes nothing.
void InsereClausulaIn(int chave, const QVariant &valor);
