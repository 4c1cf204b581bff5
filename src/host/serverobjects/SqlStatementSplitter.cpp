#include "SqlStatementSplitter.h"

namespace {

// Length of a dollar-quote tag ("$$", "$body$") starting at pos, 0 when there is none.
int dollarTagLength(const QString &s, int pos)
{
    if (s.at(pos) != QLatin1Char('$'))
        return 0;
    if (pos > 0 && (s.at(pos - 1).isLetterOrNumber() || s.at(pos - 1) == QLatin1Char('_')))
        return 0; // "$" inside an identifier, or a positional parameter such as "$1"
    int end = pos + 1;
    while (end < s.size() && (s.at(end).isLetterOrNumber() || s.at(end) == QLatin1Char('_'))) {
        if (end == pos + 1 && s.at(end).isDigit())
            return 0;
        ++end;
    }
    if (end < s.size() && s.at(end) == QLatin1Char('$'))
        return end - pos + 1;
    return 0;
}

bool onlyComments(const QString &statement)
{
    int i = 0;
    const int n = statement.size();
    while (i < n) {
        const QChar c = statement.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (statement.mid(i, 2) == QLatin1String("--")) {
            const int nl = statement.indexOf(QLatin1Char('\n'), i);
            i = nl < 0 ? n : nl + 1;
        } else if (statement.mid(i, 2) == QLatin1String("/*")) {
            const int close = statement.indexOf(QLatin1String("*/"), i + 2);
            i = close < 0 ? n : close + 2;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

QStringList SqlStatementSplitter::split(const QString &script)
{
    QStringList statements;
    const int n = script.size();
    int start = 0;
    int i = 0;
    auto flush = [&](int end) {
        const QString piece = script.mid(start, end - start).trimmed();
        if (!piece.isEmpty() && !onlyComments(piece))
            statements << piece;
        start = end + 1;
    };
    while (i < n) {
        const QChar c = script.at(i);
        if (c == QLatin1Char('-') && i + 1 < n && script.at(i + 1) == QLatin1Char('-')) {
            const int nl = script.indexOf(QLatin1Char('\n'), i);
            i = nl < 0 ? n : nl + 1;
        } else if (c == QLatin1Char('/') && i + 1 < n && script.at(i + 1) == QLatin1Char('*')) {
            const int close = script.indexOf(QLatin1String("*/"), i + 2);
            i = close < 0 ? n : close + 2;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // E'...' strings take backslash escapes; elsewhere a doubled quote is the escape.
            const bool backslashes = c == QLatin1Char('\'') && i > 0
                                     && (script.at(i - 1) == QLatin1Char('E')
                                         || script.at(i - 1) == QLatin1Char('e'));
            ++i;
            while (i < n) {
                if (backslashes && script.at(i) == QLatin1Char('\\')) {
                    i += 2;
                    continue;
                }
                if (script.at(i) == c) {
                    if (i + 1 < n && script.at(i + 1) == c) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            ++i;
        } else if (const int tagLength = dollarTagLength(script, i)) {
            const QString tag = script.mid(i, tagLength);
            const int close = script.indexOf(tag, i + tagLength);
            i = close < 0 ? n : close + tagLength;
        } else if (c == QLatin1Char(';')) {
            flush(i);
            ++i;
        } else {
            ++i;
        }
    }
    flush(n);
    return statements;
}
