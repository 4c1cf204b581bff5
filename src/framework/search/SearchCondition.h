#pragma once

#include <QString>
#include <QStringList>

class Dialect;

// The word search's condition line. The field name must come from the query's own field list
// (it is written quoted); the typed text always becomes one string literal through the
// dialect, so quotes, semicolons and comment markers are only searched for.
namespace SearchCondition {

enum class CaseMode { Maiusculas, Minusculas, Identico };

// "Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>".
const QStringList &operators();

// Upper- or lower-cases only the letters a to z (A to Z).
QString asciiUpper(const QString &text);
QString asciiLower(const QString &text);

// The predicate for an operator and a value: "LIKE '%x%'", "= 'x'"...; empty for an operator
// not in the list.
QString Predicado(const QString &operador, const QString &valor, const Dialect &dialect);

// "WHERE <field expression> <predicate>".
QString whereLine(const QString &fieldName, const QString &operador, const QString &text,
                  CaseMode mode, const Dialect &dialect);

} // namespace SearchCondition
