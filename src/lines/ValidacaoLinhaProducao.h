#pragma once

#include <functional>

class Query;

// The checks and adjustments a line goes through before it is posted. The first check that
// fails shows its message and aborts the post (AbortSilently): the row stays in edit with the
// user's values.
class ValidacaoLinhaProducao
{
public:
    // Called when the return movement type is missing, after its message: the editor shows
    // the tab of that field.
    std::function<void()> aoFaltarMovimentoRetorno;

    void validar(Query &linha) const;
};
