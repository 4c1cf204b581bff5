#pragma once

#include "SqlLexer.h"

#include <QString>
#include <QStringList>

// Named parameters of a statement, as the SQL lexer finds them. The statement comes back with
// each one replaced by a positional "?" so that repeated names bind the same way on every
// driver.
struct ParsedSql
{
    QString positional;      // the text with "?" in place of each parameter
    QStringList occurrences; // parameter name of each "?", in order
    QStringList names;       // distinct names (first spelling), in order of appearance
    QList<qsizetype> offsets; // position of each "?" in the positional text
    // Per "?": the Oracle-style polymorphic call it is a whole argument of (index into
    // polymorphicCalls), -1 when none.
    QList<int> calls;
    QList<SqlPolymorphicCall> polymorphicCalls;
};

namespace ParamParser {

ParsedSql parse(const QString &sql);

// True when the text holds nothing but blanks, comments and semicolons.
bool isBlank(const QString &sql);

} // namespace ParamParser
