#pragma once

class Query;

// Sorts a dataset by the field behind a grid column: rewrites the sort part of its SQL (see
// SqlMarkers::sortBy) and reopens it under the hourglass cursor. A failing reopen propagates
// after the cursor is restored; the SQL keeps the new sort.
void SortByTitle(Query &dataset, int fieldIndex, const char *direction = nullptr);
