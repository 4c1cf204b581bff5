#pragma once

#include <QString>

// Stamps the use date of a label or export layout, on the database of the given name (a label
// generator thread passes its own, so the call runs on its own session).
void SetarDataUtilizacaoLayout(const QString &databaseName, double idLayoutExp);
