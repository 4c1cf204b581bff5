#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// Oracle-style number and date pictures (TO_CHAR, TO_DATE, TO_NUMBER), for the SQLite
// backend. Results match what the PostgreSQL backend gives for the same pictures.
namespace OracleFormat {

// TO_CHAR(number, picture[, 'NLS_NUMERIC_CHARACTERS=,.']): elements FM, 9, 0, '.', ',', D, G.
// nullopt for a picture with other elements.
std::optional<QString> number(double value, const QString &picture, const QString &nls = {});
// TO_CHAR(number) without a picture: the shortest text that reads back as the value.
QString plainNumber(double value);

// TO_CHAR(date, picture): YYYY YY RR MM MON MONTH DD DDD D DY DAY HH24 HH12 HH MI SS MS FF AM
// PM Q, "quoted text", FM before an element drops its padding; anything else is copied.
QString dateTime(const QDateTime &value, const QString &picture);

// TO_DATE(text, picture) with the numeric and month-name elements above. nullopt when the
// text does not fit the picture or names no valid date.
std::optional<QDateTime> parseDateTime(const QString &text, const QString &picture);

// A date-time as SQLite stores it: "yyyy-mm-dd", "yyyy-mm-dd hh:mm[:ss[.zzz]]", with "T" or a
// blank between. nullopt for other texts.
std::optional<QDateTime> parseStored(const QString &text);
// The storage form "yyyy-mm-dd hh:mm:ss".
QString stored(const QDateTime &value);

// TO_NUMBER(text[, picture[, nls]]): blanks trimmed, group separators dropped.
std::optional<double> parseNumber(const QString &text, const QString &picture = {},
                                  const QString &nls = {});

} // namespace OracleFormat
