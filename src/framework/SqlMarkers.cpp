/*
 * Rewrites a statement held as a list of lines by finding marker lines and cutting or inserting
 * around them; the rewrites work on copies and return them. Cuts are made at the last marker, so
 * markers in earlier subqueries stay.
 */
#include "SqlMarkers.h"

namespace SqlMarkers {

QString quoteField(const QString &fieldName)
{
    QString inner = fieldName;
    // Doubling embedded quotes keeps the name one identifier: a"b becomes "a""b".
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

int lastLineWith(const QStringList &lines, const QString &marker)
{
    for (qsizetype i = lines.size() - 1; i >= 0; --i)
        if (lines.at(i).contains(marker))
            return int(i);
    return -1;
}

QStringList sortBy(const QStringList &lines, const QString &fieldName, const QString &direction)
{
    QStringList out = lines;
    const bool hasWhere = std::any_of(out.cbegin(), out.cend(),
                                      [](const QString &l) { return l.contains(Where); });
    const int order = lastLineWith(out, OrderBy);
    if (order > 0)
        out = out.mid(0, order);
    if (!hasWhere)
        out << Where;
    QString sortLine = QStringLiteral("ORDER BY ") + quoteField(fieldName);
    if (!direction.isEmpty())
        sortLine += QLatin1Char(' ') + direction;
    out << OrderBy << sortLine;
    return out;
}

QStringList searchSortBy(const QStringList &lines, const QString &fieldName)
{
    const int order = std::max(lastLineWith(lines, OrderBy), 0);
    QStringList out = lines.mid(0, order);
    out << OrderBy << QStringLiteral("ORDER BY ") + quoteField(fieldName);
    return out;
}

QStringList withSearchCondition(const QStringList &lines, const QString &conditionLine)
{
    QStringList out = lines;
    int where = lastLineWith(out, Where);
    const int order = lastLineWith(out, OrderBy);
    if (where >= 0 && order > where)
        out.remove(where, order - where);
    else if (where >= 0)
        out = out.mid(0, where); // no sort part after it: the condition ran to the end
    // Without a WHERE marker the condition goes just before the sort part, or to the end when
    // there is none either.
    if (where < 0)
        where = order >= 0 ? order : int(out.size());
    out.insert(where, Where);
    out.insert(where + 1, conditionLine);
    return out;
}

FilterSplit splitForFilter(const QStringList &lines)
{
    FilterSplit split;
    QStringList rest = lines;
    const int order = lastLineWith(rest, OrderBy);
    // The sort part is cut off first, so the search for WHERE sees only the lines before it.
    if (order > 0) {
        split.sortPart = rest.mid(order);
        rest = rest.mid(0, order);
    }
    const int where = lastLineWith(rest, Where);
    if (where > 0)
        rest = rest.mid(0, where);
    split.body = rest;
    return split;
}

} // namespace SqlMarkers
