#pragma once

#include <functional>

class Query;

// Saves the line before a child row is written, so that the child refers to a saved line:
// the editor's own save when it handed one over, otherwise post, apply and commit of the
// line's dataset in one transaction. The line is left in edit state.
void gravaLinhaAntesDoFilho(Query &linha, const std::function<void()> &gravaDoEditor);
