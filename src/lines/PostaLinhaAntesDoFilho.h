#pragma once

class Query;

// Posts the line's own changes before a child window opens, so that the line's checks run
// first; nothing is written (the editor's save writes the line with its children). The line
// is left in edit state. A new line already holds its key, taken from the sequence when it
// was inserted, so its children can refer to it.
void postaLinhaAntesDoFilho(Query &linha);
