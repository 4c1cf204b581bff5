/*
 * Posts a line in edit or insert state, then reopens it; other states are left untouched.
 */
#include "PostaLinhaAntesDoFilho.h"

#include "db/Query.h"

void postaLinhaAntesDoFilho(Query &linha)
{
    if (linha.state() != Query::State::Edit && linha.state() != Query::State::Insert)
        return;
    linha.post();
    if (linha.state() == Query::State::Browse && !linha.isEmpty())
        linha.edit();
}
