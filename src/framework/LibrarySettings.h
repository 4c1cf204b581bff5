#pragma once

#include <QDateTime>
#include <QString>

// Process-wide formatting settings of the library. The short date format is set once when the
// library's global objects are created; every date the library writes or reads with the
// default short format follows it.
class LibrarySettings
{
public:
    static QString shortDateFormat();
    static void setShortDateFormat(const QString &format);

    static QString formatShortDate(const QDate &date);
    // An invalid date when the text does not follow the format.
    static QDate parseShortDate(const QString &text);
};
