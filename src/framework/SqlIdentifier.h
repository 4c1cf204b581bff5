#pragma once

#include <QString>

// Names that code writes into SQL text (sequences, columns) are checked first, so a bad name
// can never change what a statement does.
namespace SqlIdentifier {

// A plain identifier: a letter or underscore, then letters, digits or underscores.
bool isPlain(const QString &name);
// A plain identifier, optionally qualified by one schema ("torva_pcp.sq_linha_producao").
bool isQualified(const QString &name);

} // namespace SqlIdentifier
