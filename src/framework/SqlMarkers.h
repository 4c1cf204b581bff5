#pragma once

#include <QString>
#include <QStringList>

// The comment lines that mark where the framework may rewrite a statement, and the rewrites
// themselves. Everything from the last ORDER BY marker line to the end is the sort part;
// the lines after the WHERE marker (up to the sort part) are the filter or search condition.
namespace SqlMarkers {

inline const QString Where = QStringLiteral("/* Clausula WHERE */");
inline const QString OrderBy = QStringLiteral("/* Clausula ORDER BY */");

// A field name as a quoted identifier, exactly as the driver returned it.
QString quoteField(const QString &fieldName);

// Last line holding the marker, or -1.
int lastLineWith(const QStringList &lines, const QString &marker);

// Title-click sort: the sort part is replaced by the ORDER BY marker and "ORDER BY "field""
// (plus " direction" when given); a missing WHERE marker is appended first. A marker on the
// first line counts as absent (the sort part never swallows the whole statement).
QStringList sortBy(const QStringList &lines, const QString &fieldName,
                   const QString &direction = {});

// The search dialogs' sort: drops the last ORDER BY marker and everything after it (when there
// is none, nothing is kept after the statement's lines) and appends the new sort.
QStringList searchSortBy(const QStringList &lines, const QString &fieldName);

// The search dialogs' condition: the lines between the last WHERE marker and the last ORDER BY
// marker are replaced by the WHERE marker and the one condition line.
QStringList withSearchCondition(const QStringList &lines, const QString &conditionLine);

// Splits a statement for the filter: body (without the previous filter), and the sort part.
struct FilterSplit
{
    QStringList body;
    QStringList sortPart;
};
FilterSplit splitForFilter(const QStringList &lines);

} // namespace SqlMarkers
