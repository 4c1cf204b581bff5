/*
 * Builds a lot number by walking the format once from left to right, replacing tokens with date
 * parts, product code or sequence. With the default format, 7 March 2024 and sequence 5 give
 * "240307-005".
 */
#include "LotNumberFormat.h"

QString LotNumberFormat::format(const QDate &lotDate, const QString &productCode,
                                qint64 sequence, const QString &format)
{
    const QString picture = format.trimmed().isEmpty() ? QStringLiteral("YYMMDD-SSS") : format;
    QString out;
    int i = 0;
    auto startsWith = [&](const char *token) {
        return picture.mid(i).startsWith(QLatin1String(token));
    };
    while (i < picture.size()) {
        const QChar c = picture.at(i);
        // Longer tokens are tested before their own prefixes: with YY first, "YYYY" would print
        // the two-digit year twice. Matching is case-sensitive, so "yy" is copied as it stands.
        if (startsWith("YYYY")) {
            out += QString::number(lotDate.year()).rightJustified(4, QLatin1Char('0'));
            i += 4;
        } else if (startsWith("YY")) {
            out += QString::number(lotDate.year() % 100).rightJustified(2, QLatin1Char('0'));
            i += 2;
        } else if (startsWith("MM")) {
            out += QString::number(lotDate.month()).rightJustified(2, QLatin1Char('0'));
            i += 2;
        } else if (startsWith("DDD")) {
            out += QString::number(lotDate.dayOfYear()).rightJustified(3, QLatin1Char('0'));
            i += 3;
        } else if (startsWith("DD")) {
            out += QString::number(lotDate.day()).rightJustified(2, QLatin1Char('0'));
            i += 2;
        } else if (c == QLatin1Char('P') || c == QLatin1Char('S')) {
            int run = 0;
            while (i + run < picture.size() && picture.at(i + run) == c)
                ++run;
            const QString value = c == QLatin1Char('P') ? productCode.trimmed()
                                                         : QString::number(sequence);
            // The run length is a minimum width: SSS turns 5 into "005" but leaves 1234 as "1234".
            out += value.rightJustified(run, QLatin1Char('0'));
            i += run;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}
