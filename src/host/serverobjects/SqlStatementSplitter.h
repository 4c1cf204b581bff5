#pragma once

#include <QStringList>

// Cuts a script into its statements at the semicolons that end them, leaving semicolons inside
// quotes, quoted identifiers, comments and dollar-quoted bodies alone. Used where a script must
// run one statement at a time so a failure can name the statement that failed.
class SqlStatementSplitter
{
public:
    // Statements in order, trimmed, without the ending semicolon; comment-only and empty
    // pieces are dropped.
    static QStringList split(const QString &script);
};
