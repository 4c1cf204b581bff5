#pragma once

#include "JsonOrdenado.h"

class Query;

// The rows of an open dataset as a JSON list, first row to last: one object per row with a
// member per field in the dataset's order, named by the field's name in lower case. Null
// values are left out; text becomes a string, floats numbers, integers integers, dates the
// text "yyyy-mm-dd hh:nn:ss"; fields of other types are left out. The dataset ends on its
// last row.
JsonOrdenado DataSetParaJson(Query &dataSet);

// The date form of the service: "yyyy-mm-dd hh:nn:ss", local time, no zone.
QString DataHoraJson(const class QDateTime &valor);
