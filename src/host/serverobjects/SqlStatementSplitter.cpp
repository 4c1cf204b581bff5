#include "SqlStatementSplitter.h"

#include "db/SqlLexer.h"

// The data layer's lexer reads quotes, comments and bodies the same way for parameters, so a
// script and a statement never disagree on where a string ends.
QStringList SqlStatementSplitter::split(const QString &script)
{
    return SqlLexer::splitStatements(script);
}
