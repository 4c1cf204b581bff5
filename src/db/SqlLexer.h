#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// The one reading of SQL text this layer does: where quotes, comments, dollar-quoted bodies,
// parameters and statement ends are. Parameters (":name") and statement splitting both come
// from here so they never disagree about what is inside a string.
//
// Strings: '...' with doubled quotes; E'...' (PostgreSQL) also takes backslash escapes;
// "..." quoted names; $$...$$ and $tag$...$tag$ bodies; -- and /* */ comments. Unterminated
// runs extend to the end (the database reports them).
// Parameters: ":name" (letters, digits, "_", "$", "#"; ":1" counts) outside all of the above,
// not a "::" cast, not ":=", not inside square brackets (array slices "a[1:2]").
struct SqlToken
{
    enum class Kind { Space, Comment, String, QuotedName, Word, Parameter, Symbol };
    Kind kind = Kind::Symbol;
    qsizetype begin = 0;
    qsizetype length = 0;
    // For parameters: index of the Oracle-style polymorphic call (nvl, nvl2, decode) this
    // parameter is a whole argument of, at a position whose type the call infers; -1 when none.
    int polymorphicCall = -1;
};

// Such a call, as far as the text tells: whether another argument at an inferred position
// has a type of its own (a column, an expression, a number), and the type of a number
// constant there ("integer", "numeric"; empty when none).
struct SqlPolymorphicCall
{
    bool typed = false;
    QString numberType;
};

namespace SqlLexer {

QList<SqlToken> tokens(QStringView sql, QList<SqlPolymorphicCall> *calls = nullptr);

// Statements in order, trimmed, without the ending semicolon; comment-only and empty pieces
// dropped.
QStringList splitStatements(const QString &script);

// True when the text holds nothing but blanks, comments and semicolons.
bool isBlank(QStringView sql);

} // namespace SqlLexer
