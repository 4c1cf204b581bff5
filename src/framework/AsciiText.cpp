/*
 * Upper-cases a copy by shifting character codes, independent of the locale.
 */
#include "AsciiText.h"

QString UpperAscii(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - ('a' - 'A'));
    }
    return result;
}
