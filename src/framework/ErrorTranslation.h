#pragma once

#include <QString>
#include <exception>

// What the error dialog asks the database: the user message for a raw error text, and the
// recording and clearing of the accounting inconsistencies a failed posting left.
namespace ErrorTranslation {

// The exception's own text as raised (a database error's message).
QString mensagemTecnica(const std::exception &error);
// Whether the error comes from the accounting integration ("CTB_ONLINE" in its text).
bool isAccountingError(const QString &message);

// The user message the database gives for a raw text (one or more lines).
QString mensagemErro(const QString &raw);
void gravaInconsistencia();
void zeraInconsistencia();

} // namespace ErrorTranslation
