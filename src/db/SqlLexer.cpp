/*
 * Breaks SQL text into tokens that lie end to end and cover the whole input, and builds parameter
 * and statement handling on them. tokens() makes one pass from left to right, taking each string
 * or comment whole so that nothing inside it is read as syntax. When the caller passes a call
 * list, markPolymorphicCalls() then walks the finished tokens and links parameters to the calls
 * that infer their type. splitStatements() cuts at semicolon tokens and drops the pieces that
 * isBlank() finds empty.
 */
#include "SqlLexer.h"

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#';
}

// Digits pass, which makes ":1" a parameter and keeps "1.5" one word. The null QChar that stands
// for "past the end" in tokens() fails.
bool isNameStart(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// End (one past) of a quoted run opened at i by quote q; backslashes escape inside E'...'.
qsizetype quotedEnd(QStringView s, qsizetype i, QChar q, bool backslashes)
{
    const qsizetype n = s.size();
    qsizetype j = i + 1;
    while (j < n) {
        const QChar c = s.at(j);
        if (backslashes && c == u'\\') {
            j += 2;
            continue;
        }
        if (c == q) {
            // A doubled quote does not close the run: in 'it''s' the scan jumps from index 3 to 5
            // and returns 7.
            if (j + 1 < n && s.at(j + 1) == q) {
                j += 2;
                continue;
            }
            return j + 1;
        }
        ++j;
    }
    // A backslash as the last character carries j to n + 1, so n is returned rather than j.
    return n;
}

// Length of a "$tag$" opener at i, 0 when none ("$1" and "a$b" are not).
qsizetype dollarTag(QStringView s, qsizetype i)
{
    const qsizetype n = s.size();
    if (i > 0 && isWordChar(s.at(i - 1)))
        return 0;
    qsizetype j = i + 1;
    while (j < n && (s.at(j).isLetterOrNumber() || s.at(j) == u'_')) {
        if (j == i + 1 && s.at(j).isDigit())
            return 0;
        ++j;
    }
    // The tag may be empty: "$$" gives 2, "$fn$" gives 4.
    return j < n && s.at(j) == u'$' ? j - i + 1 : 0;
}


// Oracle-style functions whose argument types the server infers from each other (orafce's
// anyelement): with nothing typed among them it cannot choose.
int polymorphicArity(QStringView name)
{
    if (name.compare(u"nvl", Qt::CaseInsensitive) == 0)
        return 1;
    if (name.compare(u"nvl2", Qt::CaseInsensitive) == 0)
        return 2;
    if (name.compare(u"decode", Qt::CaseInsensitive) == 0)
        return 3;
    return 0;
}

// Positions whose type the call infers: all of nvl's and nvl2's; decode's expression and
// search values (not its results nor its default).
bool inferredPosition(int function, int position, int count)
{
    if (function != 3)
        return true;
    // In decode(e, s1, r1, s2, r2, d) count is 6: positions 0, 1 and 3 pass, while 5, odd but
    // last, is the default.
    return position == 0 || (position % 2 == 1 && position != count - 1);
}

// Keeps a stack with one frame for each open parenthesis and judges a call when its ")" arrives,
// so inner calls are appended before the calls around them. A ")" with no open frame is ignored.
void markPolymorphicCalls(QStringView s, QList<SqlToken> &tokens,
                          QList<SqlPolymorphicCall> &calls)
{
    struct Frame
    {
        int function = 0;             // polymorphicArity of the word before "("
        QList<QList<int>> arguments;  // significant tokens of each argument
    };
    QList<Frame> frames;
    int lastWord = -1; // index of the last significant token when it is a word
    for (int k = 0; k < tokens.size(); ++k) {
        const SqlToken &t = tokens.at(k);
        if (t.kind == SqlToken::Kind::Space || t.kind == SqlToken::Kind::Comment)
            continue;
        const QChar c = s.at(t.begin);
        const bool symbol = t.kind == SqlToken::Kind::Symbol && t.length == 1;
        if (symbol && c == u'(') {
            // The outer argument records the "(" but not what is inside it, so f(x) counts as two
            // tokens there and is not taken for a lone word.
            if (!frames.isEmpty())
                frames.last().arguments.last() << k;
            Frame f;
            if (lastWord >= 0) {
                const QStringView w = s.mid(tokens.at(lastWord).begin, tokens.at(lastWord).length);
                // The lexer keeps a qualified name in one word, so only the part after the last
                // dot is compared.
                const qsizetype dot = w.lastIndexOf(u'.');
                f.function = polymorphicArity(dot < 0 ? w : w.mid(dot + 1));
            }
            f.arguments.append(QList<int>());
            frames.append(f);
            // Cleared so that in "nvl((" the second parenthesis does not open another nvl call.
            lastWord = -1;
            continue;
        }
        lastWord = t.kind == SqlToken::Kind::Word ? k : -1;
        if (frames.isEmpty())
            continue;
        if (symbol && c == u',') {
            frames.last().arguments.append(QList<int>());
            continue;
        }
        if (!(symbol && c == u')')) {
            frames.last().arguments.last() << k;
            continue;
        }
        const Frame f = frames.takeLast();
        if (!f.function)
            continue;
        SqlPolymorphicCall call;
        QList<int> parameters;
        const int count = int(f.arguments.size());
        for (int a = 0; a < count; ++a) {
            if (!inferredPosition(f.function, a, count))
                continue;
            const QList<int> &arg = f.arguments.at(a);
            // Only a single token can be a bare parameter or an untyped constant; ":a + 1" has
            // three and counts as typed.
            const SqlToken *only = arg.size() == 1 ? &tokens.at(arg.first()) : nullptr;
            const QStringView text = only ? s.mid(only->begin, only->length) : QStringView();
            if (only && only->kind == SqlToken::Kind::Parameter) {
                parameters << arg.first();
            } else if (only && (only->kind == SqlToken::Kind::String
                                || (only->kind == SqlToken::Kind::Word
                                    && text.compare(u"null", Qt::CaseInsensitive) == 0))) {
                // an untyped constant
            } else {
                call.typed = true;
                // nvl(:q, 0) gives "integer" and nvl(:q, 1.5) gives "numeric". The first number
                // found sets the type.
                if (only && only->kind == SqlToken::Kind::Word && text.at(0).isDigit()
                    && call.numberType.isEmpty())
                    call.numberType = text.contains(u'.') || text.contains(u'e')
                                              || text.contains(u'E')
                                          ? QStringLiteral("numeric")
                                          : QStringLiteral("integer");
            }
        }
        if (parameters.isEmpty())
            continue;
        // Taken before the append, calls.size() is the index this call is about to get, even when
        // the list came in with entries.
        for (int k2 : std::as_const(parameters))
            tokens[k2].polymorphicCall = int(calls.size());
        calls.append(call);
    }
}

} // namespace

namespace SqlLexer {

QList<SqlToken> tokens(QStringView s, QList<SqlPolymorphicCall> *calls)
{
    QList<SqlToken> out;
    const qsizetype n = s.size();
    int brackets = 0;
    qsizetype i = 0;
    // Starts the token at i, then moves i to its end, so a branch must work out end before i
    // changes and the tokens leave no gap.
    const auto push = [&](SqlToken::Kind kind, qsizetype end) {
        out.append(SqlToken{kind, i, end - i, -1});
        i = end;
    };
    while (i < n) {
        const QChar c = s.at(i);
        const QChar next = i + 1 < n ? s.at(i + 1) : QChar();
        if (c.isSpace()) {
            qsizetype j = i + 1;
            while (j < n && s.at(j).isSpace())
                ++j;
            push(SqlToken::Kind::Space, j);
            continue;
        }
        if (c == u'-' && next == u'-') {
            const qsizetype nl = s.indexOf(u'\n', i);
            push(SqlToken::Kind::Comment, nl < 0 ? n : nl);
            continue;
        }
        if (c == u'/' && next == u'*') {
            const qsizetype close = s.indexOf(u"*/", i + 2);
            push(SqlToken::Kind::Comment, close < 0 ? n : close + 2);
            continue;
        }
        // Must come before the word branch, which would take the E as a word and leave the quote
        // to the branch without backslash escapes.
        if ((c == u'E' || c == u'e') && next == u'\'' && (i == 0 || !isWordChar(s.at(i - 1)))) {
            push(SqlToken::Kind::String, quotedEnd(s, i + 1, u'\'', true));
            continue;
        }
        if (c == u'\'') {
            push(SqlToken::Kind::String, quotedEnd(s, i, c, false));
            continue;
        }
        if (c == u'"') {
            push(SqlToken::Kind::QuotedName, quotedEnd(s, i, c, false));
            continue;
        }
        if (c == u'$') {
            if (const qsizetype tag = dollarTag(s, i)) {
                const QStringView t = s.mid(i, tag);
                // The closing tag must repeat the opener exactly, case included, so "$a$" inside a
                // "$b$" body is plain text.
                const qsizetype close = s.indexOf(t, i + tag);
                push(SqlToken::Kind::String, close < 0 ? n : close + tag);
                continue;
            }
        }
        if (c == u':') {
            // Taken as one symbol, otherwise the second colon of x::int would start a parameter.
            if (next == u':') {
                push(SqlToken::Kind::Symbol, i + 2);
                continue;
            }
            if (brackets == 0 && isNameStart(next)) {
                qsizetype j = i + 2;
                while (j < n && isWordChar(s.at(j)))
                    ++j;
                push(SqlToken::Kind::Parameter, j);
                continue;
            }
        }
        if (isWordChar(c)) {
            qsizetype j = i + 1;
            // A qualified name "schema.package.function" reads as one word.
            while (j < n && (isWordChar(s.at(j)) || (s.at(j) == u'.' && j + 1 < n
                                                     && isNameStart(s.at(j + 1)))))
                ++j;
            push(SqlToken::Kind::Word, j);
            continue;
        }
        // The count stays at zero or above: a stray "]" would otherwise make it -1, and the test
        // for 0 above would refuse later parameters.
        if (c == u'[')
            ++brackets;
        else if (c == u']' && brackets > 0)
            --brackets;
        push(SqlToken::Kind::Symbol, i + 1);
    }
    if (calls)
        markPolymorphicCalls(s, out, *calls);
    return out;
}

QStringList splitStatements(const QString &script)
{
    QStringList statements;
    qsizetype start = 0;
    // For "a; b" the first flush covers 0 to 1 and sets start to 2, past the semicolon; the last
    // covers 2 to 4 and is trimmed to "b".
    const auto flush = [&](qsizetype end) {
        const QStringView piece = QStringView(script).mid(start, end - start);
        if (!isBlank(piece))
            statements << piece.trimmed().toString();
        start = end + 1;
    };
    for (const SqlToken &t : tokens(script)) {
        if (t.kind == SqlToken::Kind::Symbol && script.at(t.begin) == u';')
            flush(t.begin);
    }
    // Takes a last statement that has no semicolon; after an ending one the piece is empty and is
    // dropped.
    flush(script.size());
    return statements;
}

bool isBlank(QStringView sql)
{
    // Runs before every statement: a plain scan that stops at the first thing that is not a
    // blank, a semicolon or a comment.
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        if (c.isSpace() || c == u';') {
            ++i;
            continue;
        }
        const QChar next = i + 1 < n ? sql.at(i + 1) : QChar();
        if (c == u'-' && next == u'-') {
            const qsizetype nl = sql.indexOf(u'\n', i);
            // Stops on the newline, which the next round skips as a space. An unterminated comment
            // runs to the end and still counts as blank.
            i = nl < 0 ? n : nl;
        } else if (c == u'/' && next == u'*') {
            const qsizetype close = sql.indexOf(u"*/", i + 2);
            i = close < 0 ? n : close + 2;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace SqlLexer
