#include "ParamParser.h"

namespace {

// Oracle-style positional names (":1") count as names too.
bool isNameStart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$')
           || c == QLatin1Char('#');
}

// Length of a quoted run, comment or dollar-quoted body starting at i; 0 when none starts
// there. Unterminated runs extend to the end (the database reports them).
qsizetype skippable(const QString &s, qsizetype i)
{
    const qsizetype n = s.size();
    const QChar c = s.at(i);
    const QChar next = i + 1 < n ? s.at(i + 1) : QChar();
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        qsizetype j = i + 1;
        while (j < n) {
            if (s.at(j) == c) {
                if (j + 1 < n && s.at(j + 1) == c) { // doubled quote
                    j += 2;
                    continue;
                }
                return j + 1 - i;
            }
            ++j;
        }
        return n - i;
    }
    if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
        const qsizetype end = s.indexOf(QLatin1Char('\n'), i);
        return (end < 0 ? n : end) - i;
    }
    if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
        const qsizetype end = s.indexOf(QLatin1String("*/"), i + 2);
        return (end < 0 ? n : end + 2) - i;
    }
    if (c == QLatin1Char('$')) {
        // $$ or $tag$ opens a body that runs to the same tag.
        qsizetype j = i + 1;
        while (j < n && (s.at(j).isLetterOrNumber() || s.at(j) == QLatin1Char('_')))
            ++j;
        if (j < n && s.at(j) == QLatin1Char('$')
            && (j == i + 1 || !s.at(i + 1).isDigit())
            && (i == 0 || !isNameChar(s.at(i - 1)))) {
            const QString tag = s.mid(i, j - i + 1);
            const qsizetype end = s.indexOf(tag, j + 1);
            return (end < 0 ? n : end + tag.size()) - i;
        }
    }
    return 0;
}

} // namespace

namespace ParamParser {

ParsedSql parse(const QString &sql)
{
    ParsedSql out;
    out.positional.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype skip = skippable(sql, i);
        if (skip > 0) {
            out.positional += QStringView(sql).mid(i, skip);
            i += skip;
            continue;
        }
        const QChar c = sql.at(i);
        if (c == QLatin1Char(':')) {
            if (i + 1 < n && sql.at(i + 1) == QLatin1Char(':')) { // cast
                out.positional += QLatin1String("::");
                i += 2;
                continue;
            }
            if (i + 1 < n && isNameStart(sql.at(i + 1))) {
                qsizetype j = i + 1;
                while (j < n && isNameChar(sql.at(j)))
                    ++j;
                const QString name = sql.mid(i + 1, j - i - 1);
                out.occurrences << name;
                bool known = false;
                for (const QString &k : std::as_const(out.names)) {
                    if (k.compare(name, Qt::CaseInsensitive) == 0) {
                        known = true;
                        break;
                    }
                }
                if (!known)
                    out.names << name;
                out.offsets << out.positional.size();
                out.positional += QLatin1Char('?');
                i = j;
                continue;
            }
        }
        out.positional += c;
        ++i;
    }
    return out;
}

bool isBlank(const QString &sql)
{
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        if (c.isSpace() || c == QLatin1Char(';')) {
            ++i;
            continue;
        }
        const QChar next = i + 1 < n ? sql.at(i + 1) : QChar();
        const bool comment = (c == QLatin1Char('-') && next == QLatin1Char('-'))
                             || (c == QLatin1Char('/') && next == QLatin1Char('*'));
        if (!comment)
            return false;
        i += skippable(sql, i);
    }
    return true;
}

} // namespace ParamParser
