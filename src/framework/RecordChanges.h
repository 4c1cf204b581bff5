#pragma once

class Query;

// Whether the current record of a dataset holds anything worth saving: a changed blob; in edit
// state a field whose text differs from the text it was read with (null and empty text are
// the same); in insert state any field with a value (defaults filled in count). False for no
// dataset, a closed or an empty one.
bool RegistroAlterado(Query *dataset);
