#pragma once

#include "Dialect.h"

#include <QString>
#include <QVariantList>
#include <functional>

// One statement as the server got it: PostgreSQL's text with its values written in, or
// SQLite's positional text with its bound values.
struct TracedStatement
{
    Dialect::Kind kind = Dialect::Kind::SQLite;
    QString text;
    QVariantList values;
    qint64 nanoseconds = 0; // from the call to the server's answer
};

// Lets a benchmark or a plan check see every statement the data-access layer runs, on every
// thread. Nothing is recorded, and nothing is timed, while no observer is installed.
class StatementTrace
{
public:
    using Observer = std::function<void(const TracedStatement &)>;

    // Replaces the observer (an empty one switches tracing off). The observer is called on the
    // thread that ran the statement.
    static void install(Observer observer);
    static bool active();
    static void report(const TracedStatement &statement);
};
