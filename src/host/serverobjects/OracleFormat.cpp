/*
 * Turns numbers and dates into text and back, following pictures such as "999,990.00" or
 * "DD/MM/YYYY HH24:MI". number checks its picture, takes rounded digits from decimalDigits and
 * lays them into the picture's positions. dateTime and parseDateTime both walk a picture with
 * elementAt, one writing each element and the other reading it. numericCharacters supplies the
 * separators for number and parseNumber, while stored and parseStored use a fixed year-first form.
 * Functions returning std::optional give nullopt for input they cannot handle.
 */
#include "OracleFormat.h"

#include <QLocale>
#include <QRegularExpression>
#include <array>
#include <charconv>
#include <cmath>

namespace {

// Separators for the picture letters D and G; these defaults hold when no usable setting is given.
struct NumericCharacters
{
    QChar decimal = QLatin1Char('.');
    QChar group = QLatin1Char(',');
};

// "NLS_NUMERIC_CHARACTERS=',.'" (quotes optional): decimal character, then group character.
NumericCharacters numericCharacters(const QString &nls)
{
    NumericCharacters nc;
    const int eq = nls.indexOf(QLatin1Char('='));
    if (eq < 0)
        return nc;
    QString chars = nls.mid(eq + 1).trimmed();
    chars.remove(QLatin1Char('\''));
    chars.remove(QLatin1Char('"'));
    // With fewer than two characters left the defaults stay. The setting ',.' leaves ",." here:
    // decimal comma, group point.
    if (chars.size() >= 2) {
        nc.decimal = chars.at(0);
        nc.group = chars.at(1);
    }
    return nc;
}

// The value's decimal digits, rounded half away from zero to the given number of decimals.
// Starts from the shortest text that reads back as the double, so a stored 1.005 rounds as the
// decimal 1.005 that was written, not as its binary neighbour.
void decimalDigits(double value, int decimals, QString &intDigits, QString &fracDigits)
{
    // Fixed notation has no exponent, so the largest doubles need 309 integer digits and the
    // smallest more than 320 decimals; 400 characters hold either.
    std::array<char, 400> buf{};
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(value),
                             std::chars_format::fixed);
    QString text = QString::fromLatin1(buf.data(), int(res.ptr - buf.data()));
    const int dot = text.indexOf(QLatin1Char('.'));
    QString ip = dot < 0 ? text : text.left(dot);
    QString fp = dot < 0 ? QString() : text.mid(dot + 1);
    bool roundUp = false;
    if (fp.size() > decimals) {
        // Only the first dropped digit decides. 1.005 with two decimals has "005": the 5 rounds
        // up, and "100" becomes "101", split into "1" and "01".
        roundUp = fp.at(decimals) >= QLatin1Char('5');
        fp.truncate(decimals);
    }
    fp = fp.leftJustified(decimals, QLatin1Char('0'));
    // Joined into one string so that a carry can cross the decimal point.
    QString all = ip + fp;
    if (roundUp) {
        int i = all.size() - 1;
        while (i >= 0) {
            if (all.at(i) == QLatin1Char('9')) {
                all[i] = QLatin1Char('0');
                --i;
            } else {
                all[i] = QChar(all.at(i).unicode() + 1);
                break;
            }
        }
        // A carry out of the first digit lengthens the number: 9.995 with two decimals goes from
        // "999" to "000" to "1000", that is "10" and "00".
        if (i < 0)
            all.prepend(QLatin1Char('1'));
    }
    intDigits = all.left(all.size() - decimals);
    fracDigits = all.right(decimals);
    // A value below 1 ends with empty intDigits; number() relies on this when it counts the
    // positions it needs.
    while (intDigits.startsWith(QLatin1Char('0')))
        intDigits.remove(0, 1);
}

// The first two characters of the pattern choose the case: "MON" gives "MAR", "Mon" gives "Mar"
// and "mon" gives "mar". The pattern must not be empty.
QString caseLike(const QString &word, const QString &pattern)
{
    if (pattern.size() >= 2 && pattern.at(0).isUpper() && pattern.at(1).isUpper())
        return word.toUpper();
    if (pattern.at(0).isUpper())
        return word.left(1).toUpper() + word.mid(1).toLower();
    return word.toLower();
}

// English names whatever the locale, used for writing and reading. The index is month() - 1, and
// the first three letters serve as MON.
const QStringList &monthNames()
{
    static const QStringList names = {
        QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
        QStringLiteral("April"), QStringLiteral("May"), QStringLiteral("June"),
        QStringLiteral("July"), QStringLiteral("August"), QStringLiteral("September"),
        QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")};
    return names;
}

// Starts with Sunday because dayOfWeek() % 7 turns Qt's Sunday, 7, into 0 and leaves Monday to
// Saturday at 1 to 6.
const QStringList &dayNames()
{
    static const QStringList names = {
        QStringLiteral("Sunday"), QStringLiteral("Monday"), QStringLiteral("Tuesday"),
        QStringLiteral("Wednesday"), QStringLiteral("Thursday"), QStringLiteral("Friday"),
        QStringLiteral("Saturday")};
    return names;
}

// Date picture elements, longest first so "MONTH" wins over "MON" and "MM".
const QStringList &dateElements()
{
    // An element must stand before any other that is a prefix of it: with "D" ahead of "DD", a
    // "DD" would be taken as two weekday numbers.
    static const QStringList elements = {
        QStringLiteral("MONTH"), QStringLiteral("HH24"), QStringLiteral("HH12"),
        QStringLiteral("YYYY"), QStringLiteral("RRRR"), QStringLiteral("A.M."),
        QStringLiteral("P.M."), QStringLiteral("DAY"), QStringLiteral("MON"),
        QStringLiteral("DDD"), QStringLiteral("FF3"), QStringLiteral("YY"), QStringLiteral("RR"),
        QStringLiteral("MM"), QStringLiteral("DD"), QStringLiteral("DY"), QStringLiteral("HH"),
        QStringLiteral("MI"), QStringLiteral("SS"), QStringLiteral("MS"), QStringLiteral("FF"),
        QStringLiteral("AM"), QStringLiteral("PM"), QStringLiteral("FM"), QStringLiteral("D"),
        QStringLiteral("Q")};
    return elements;
}

// Returns the upper-case table entry that matches at pos, or an empty string for literal text.
// Unquoted letters are matched too, so the d of a plain "de" counts as the element D.
QString elementAt(const QString &picture, int pos)
{
    for (const QString &e : dateElements()) {
        if (picture.mid(pos, e.size()).compare(e, Qt::CaseInsensitive) == 0)
            return e;
    }
    return {};
}

// fill stands for the FM modifier, which drops the padding: 5 at width 2 is "05" without it and
// "5" with it.
QString padded(int value, int width, bool fill)
{
    return fill ? QString::number(value) : QString::number(value).rightJustified(width,
                                                                                 QLatin1Char('0'));
}

} // namespace

// After an optional FM, the picture may hold 9, 0, comma, G and one point or D. Without FM the
// result is one character longer than the trimmed picture, the extra one being the sign, so values
// printed with one picture line up.
std::optional<QString> OracleFormat::number(double value, const QString &picture,
                                            const QString &nls)
{
    if (!std::isfinite(value))
        return std::nullopt;
    QString pic = picture.trimmed();
    bool fill = false;
    if (pic.startsWith(QLatin1String("FM"), Qt::CaseInsensitive)) {
        fill = true;
        pic = pic.mid(2);
    }
    const NumericCharacters nc = numericCharacters(nls);
    int pointAt = -1;
    for (int i = 0; i < pic.size(); ++i) {
        const QChar c = pic.at(i).toUpper();
        if (c == QLatin1Char('.') || c == QLatin1Char('D')) {
            if (pointAt >= 0)
                return std::nullopt;
            pointAt = i;
        } else if (c != QLatin1Char('9') && c != QLatin1Char('0') && c != QLatin1Char(',')
                   && c != QLatin1Char('G')) {
            return std::nullopt;
        }
    }
    const QString intPic = pointAt < 0 ? pic : pic.left(pointAt);
    const QString fracPic = pointAt < 0 ? QString() : pic.mid(pointAt + 1);
    // Group separators are allowed only to the left of the point.
    for (QChar c : fracPic) {
        if (c != QLatin1Char('9') && c != QLatin1Char('0'))
            return std::nullopt;
    }
    QString intDigits;
    QString fracDigits;
    decimalDigits(value, int(fracPic.size()), intDigits, fracDigits);
    // A value that rounds to zero loses its minus: -0.001 with "9.99" has no integer digits and
    // the decimals "00".
    const bool negative = value < 0 && (!intDigits.isEmpty() || fracDigits.count(QLatin1Char('0'))
                                                                    != fracDigits.size());

    int positions = 0;
    // Index among the digit positions, separators not counted; from there on leading zeros are
    // printed.
    int firstZero = -1;
    for (QChar c : intPic) {
        if (c == QLatin1Char('9') || c == QLatin1Char('0')) {
            if (c == QLatin1Char('0') && firstZero < 0)
                firstZero = positions;
            ++positions;
        }
    }
    if (intDigits.size() > positions) {
        // Too many digits: every digit position shows '#', separators stay.
        QString hashes;
        for (QChar c : pic) {
            const QChar u = c.toUpper();
            if (u == QLatin1Char('9') || u == QLatin1Char('0'))
                hashes += QLatin1Char('#');
            else if (u == QLatin1Char('G'))
                hashes += nc.group;
            else if (u == QLatin1Char('D'))
                hashes += nc.decimal;
            else
                hashes += c;
        }
        // 1234 with "999" gives " ###", and with "FM999" it gives "###".
        const QString sign = value < 0 ? QStringLiteral("-")
                             : fill    ? QString()
                                       : QStringLiteral(" ");
        return sign + hashes;
    }
    int printed = int(intDigits.size());
    // 5 with "9099" has four positions and the first 0 at index 1, so three digits are printed:
    // "005".
    if (firstZero >= 0)
        printed = qMax(printed, positions - firstZero);
    if (printed == 0 && fracPic.isEmpty() && positions > 0)
        printed = 1; // zero still shows one digit when there is no fraction
    const QString digits = intDigits.rightJustified(printed, QLatin1Char('0'));

    QString body;
    int digitCell = 0;
    bool started = false;
    for (QChar c : intPic) {
        const QChar u = c.toUpper();
        if (u == QLatin1Char('9') || u == QLatin1Char('0')) {
            // Digits are right-aligned in the positions: 1234 in "99,999" has five positions and
            // four digits, so position 0 stays blank and position 1 takes the first digit.
            const int fromLeft = digitCell - (positions - printed);
            if (fromLeft >= 0) {
                body += digits.at(fromLeft);
                started = true;
            } else {
                body += QLatin1Char(' ');
            }
            ++digitCell;
        } else {
            const QChar sep = u == QLatin1Char('G') ? nc.group : QLatin1Char(',');
            // A separator ahead of the first digit becomes a blank, which keeps the width.
            body += started ? sep : QLatin1Char(' ');
        }
    }
    if (pointAt >= 0) {
        // Only D follows the NLS setting; a written point stays a point.
        const QChar p = pic.at(pointAt).toUpper() == QLatin1Char('D') ? nc.decimal
                                                                       : QLatin1Char('.');
        QString frac = fracDigits;
        if (fill) {
            // Fill mode drops the zeros that trailing "9" positions would show.
            int keep = int(frac.size());
            // 1.5 with "FM9.99" has "50" and keeps "5", while the 0 in "FM9.90" holds the last
            // zero. The point itself stays, so 2 with "FM9.99" gives "2.".
            while (keep > 0 && fracPic.at(keep - 1) == QLatin1Char('9')
                   && frac.at(keep - 1) == QLatin1Char('0'))
                --keep;
            frac.truncate(keep);
        }
        body += p + frac;
    }
    // The sign goes directly before the first printed character: the body " 1,234" becomes "
    // -1,234" with its leading blank kept in front.
    int first = 0;
    while (first < body.size() && body.at(first) == QLatin1Char(' '))
        ++first;
    const QChar sign = negative ? QLatin1Char('-') : QLatin1Char(' ');
    if (fill) {
        QString text = body.mid(first);
        return negative ? QLatin1Char('-') + text : text;
    }
    return body.left(first) + sign + body.mid(first);
}

// Whole values below 1e15 in size go through an integer, so they show no exponent and -0.0 gives
// "0". Others get the shortest text that reads back as the same double, possibly with an exponent:
// 1e20 gives "1e+20".
QString OracleFormat::plainNumber(double value)
{
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    std::array<char, 64> buf{};
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    return QString::fromLatin1(buf.data(), int(res.ptr - buf.data()));
}

// Copies quoted text and characters that start no element, and replaces the elements. Month and
// day names are looked up by index from the date, so value must hold a valid date.
QString OracleFormat::dateTime(const QDateTime &value, const QString &picture)
{
    const QDate d = value.date();
    const QTime t = value.time();
    QString out;
    bool fillNext = false;
    int i = 0;
    while (i < picture.size()) {
        if (picture.at(i) == QLatin1Char('"')) {
            const int close = picture.indexOf(QLatin1Char('"'), i + 1);
            out += picture.mid(i + 1, (close < 0 ? picture.size() : close) - i - 1);
            i = close < 0 ? int(picture.size()) : close + 1;
            continue;
        }
        const QString e = elementAt(picture, i);
        if (e.isEmpty()) {
            out += picture.at(i++);
            continue;
        }
        // The spelling in the picture is kept because caseLike takes the letter case from it.
        const QString written = picture.mid(i, e.size());
        i += int(e.size());
        // FM counts for the next element only, and literals in between do not use it up: 5 March
        // with "FMDD/MM" gives "5/03".
        const bool fill = fillNext;
        fillNext = false;
        // Hours 0 and 12 both show 12; 13 shows 1.
        const int hour12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
        if (e == QLatin1String("FM")) {
            fillNext = true;
        } else if (e == QLatin1String("YYYY") || e == QLatin1String("RRRR")) {
            out += padded(d.year(), 4, fill);
        } else if (e == QLatin1String("YY") || e == QLatin1String("RR")) {
            out += padded(d.year() % 100, 2, fill);
        } else if (e == QLatin1String("MM")) {
            out += padded(d.month(), 2, fill);
        } else if (e == QLatin1String("MONTH")) {
            // Nine characters is the length of "September", so the names fill a column of fixed
            // width unless FM is given.
            const QString name = caseLike(monthNames().at(d.month() - 1), written);
            out += fill ? name : name.leftJustified(9, QLatin1Char(' '));
        } else if (e == QLatin1String("MON")) {
            out += caseLike(monthNames().at(d.month() - 1).left(3), written);
        } else if (e == QLatin1String("DDD")) {
            out += padded(d.dayOfYear(), 3, fill);
        } else if (e == QLatin1String("DD")) {
            out += padded(d.day(), 2, fill);
        } else if (e == QLatin1String("DAY")) {
            const QString name = caseLike(dayNames().at(d.dayOfWeek() % 7), written);
            out += fill ? name : name.leftJustified(9, QLatin1Char(' '));
        } else if (e == QLatin1String("DY")) {
            out += caseLike(dayNames().at(d.dayOfWeek() % 7).left(3), written);
        } else if (e == QLatin1String("D")) {
            // Sunday is 1 and Saturday 7.
            out += QString::number(d.dayOfWeek() % 7 + 1);
        } else if (e == QLatin1String("HH24")) {
            out += padded(t.hour(), 2, fill);
        } else if (e == QLatin1String("HH12") || e == QLatin1String("HH")) {
            out += padded(hour12, 2, fill);
        } else if (e == QLatin1String("MI")) {
            out += padded(t.minute(), 2, fill);
        } else if (e == QLatin1String("SS")) {
            out += padded(t.second(), 2, fill);
        } else if (e == QLatin1String("MS") || e == QLatin1String("FF3")) {
            // Fraction digits keep their zeros even under FM, because 7 ms must read "007" and not
            // "7".
            out += padded(t.msec(), 3, false);
        } else if (e == QLatin1String("FF")) {
            out += padded(t.msec() * 1000, 6, false);
        } else if (e == QLatin1String("AM") || e == QLatin1String("PM")) {
            out += caseLike(t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"), written);
        } else if (e == QLatin1String("A.M.") || e == QLatin1String("P.M.")) {
            out += caseLike(t.hour() < 12 ? QStringLiteral("A.M.") : QStringLiteral("P.M."),
                            written);
        } else if (e == QLatin1String("Q")) {
            // March gives (3 - 1) / 3 + 1 = 1 and April gives 2.
            out += QString::number((d.month() - 1) / 3 + 1);
        }
    }
    return out;
}

// Walks picture and text together, with i in the picture and pos in the text. An element that
// cannot be read, leftover text or an impossible date gives nullopt.
std::optional<QDateTime> OracleFormat::parseDateTime(const QString &text, const QString &picture)
{
    const QDate today = QDate::currentDate();
    // Fields the picture does not name keep these values, so "HH24:MI" alone gives the first day
    // of the current month at the time read.
    int year = today.year();
    int month = today.month();
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int msec = 0;
    // -1 means that no AM or PM marker was read.
    int pm = -1;
    int pos = 0;
    int i = 0;
    // Skips blanks, then takes at most maxDigits digits; fewer will do, none is a failure. The
    // limit lets "20240307" split correctly under "YYYYMMDD".
    auto readNumber = [&](int maxDigits, int &target) {
        while (pos < text.size() && text.at(pos) == QLatin1Char(' '))
            ++pos;
        int start = pos;
        while (pos < text.size() && pos - start < maxDigits && text.at(pos).isDigit())
            ++pos;
        if (pos == start)
            return false;
        target = text.mid(start, pos - start).toInt();
        return true;
    };
    while (i < picture.size()) {
        if (picture.at(i) == QLatin1Char('"')) {
            const int close = picture.indexOf(QLatin1Char('"'), i + 1);
            const int len = (close < 0 ? int(picture.size()) : close) - i - 1;
            // Quoted text is passed over by its length, without comparing it.
            pos += len;
            i = close < 0 ? int(picture.size()) : close + 1;
            continue;
        }
        const QString e = elementAt(picture, i);
        if (e.isEmpty()) {
            // A separator in the picture matches any run of non-alphanumerics in the text.
            ++i;
            // The run may be empty, so "07032024" also reads with "DD/MM/YYYY".
            while (pos < text.size() && !text.at(pos).isLetterOrNumber())
                ++pos;
            continue;
        }
        i += int(e.size());
        bool ok = true;
        if (e == QLatin1String("FM")) {
            continue;
        } else if (e == QLatin1String("YYYY") || e == QLatin1String("RRRR")) {
            ok = readNumber(4, year);
        } else if (e == QLatin1String("YY") || e == QLatin1String("RR")) {
            int yy = 0;
            ok = readNumber(2, yy);
            // The two digits join the current century: in the 2000s, 24 gives 2024.
            year = today.year() / 100 * 100 + yy;
        } else if (e == QLatin1String("MM")) {
            ok = readNumber(2, month);
        } else if (e == QLatin1String("MON") || e == QLatin1String("MONTH")) {
            // MON compares three letters and MONTH the full English name, ignoring case; pos moves
            // only on a match.
            ok = false;
            for (int m = 0; m < 12; ++m) {
                const QString &name = monthNames().at(m);
                const QString probe = e == QLatin1String("MON") ? name.left(3) : name;
                if (text.mid(pos, probe.size()).compare(probe, Qt::CaseInsensitive) == 0) {
                    month = m + 1;
                    pos += int(probe.size());
                    ok = true;
                    break;
                }
            }
        } else if (e == QLatin1String("DD")) {
            ok = readNumber(2, day);
        } else if (e == QLatin1String("HH24")) {
            ok = readNumber(2, hour);
        } else if (e == QLatin1String("HH12") || e == QLatin1String("HH")) {
            ok = readNumber(2, hour);
        } else if (e == QLatin1String("MI")) {
            ok = readNumber(2, minute);
        } else if (e == QLatin1String("SS")) {
            ok = readNumber(2, second);
        } else if (e == QLatin1String("MS") || e == QLatin1String("FF3")) {
            ok = readNumber(3, msec);
        } else if (e == QLatin1String("AM") || e == QLatin1String("PM")) {
            const QString mark = text.mid(pos, 2).toUpper();
            // Either marker is accepted whichever one the picture names. The hour is adjusted
            // after the loop, since the marker may stand before it.
            ok = mark == QLatin1String("AM") || mark == QLatin1String("PM");
            pm = mark == QLatin1String("PM") ? 1 : 0;
            pos += 2;
        } else {
            ok = false; // day names, day of year and the like cannot be read back
        }
        if (!ok)
            return std::nullopt;
    }
    while (pos < text.size() && text.at(pos).isSpace())
        ++pos;
    // Apart from trailing white space, text beyond the picture is refused.
    if (pos < text.size())
        return std::nullopt;
    // 1 PM becomes 13, 12 PM stays 12 and 12 AM becomes 0.
    if (pm == 1 && hour < 12)
        hour += 12;
    else if (pm == 0 && hour == 12)
        hour = 0;
    // Ranges are checked only here: day 31 of month 2 or hour 24 reads as digits and is then
    // refused.
    const QDate date(year, month, day);
    const QTime time(hour, minute, second, msec);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time);
}

// Accepts a date alone, or one followed by a blank or T and hours and minutes, with optional
// seconds and up to nine fraction digits.
std::optional<QDateTime> OracleFormat::parseStored(const QString &text)
{
    static const QRegularExpression form(QStringLiteral(
        "^\\s*(\\d{4})-(\\d{2})-(\\d{2})(?:[T ](\\d{2}):(\\d{2})(?::(\\d{2})(?:\\.(\\d{1,9}))?)?)?"
        "\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // Padded on the right because these are decimals: "5" means 500 ms, and "123456" is cut to 123
    // without rounding.
    const int msec = m.captured(7).isEmpty() ? 0 : m.captured(7).leftJustified(3, QLatin1Char('0'))
                                                       .left(3).toInt();
    // Groups that did not take part are empty and convert to 0, so a date alone means midnight.
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), msec);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time);
}

// Milliseconds are dropped; parseStored reads this form back to the whole second.
QString OracleFormat::stored(const QDateTime &value)
{
    return value.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// The text is not matched against the picture, which only decides, by containing D or G, whether
// the NLS characters apply or point and comma.
std::optional<double> OracleFormat::parseNumber(const QString &text, const QString &picture,
                                                const QString &nls)
{
    const NumericCharacters nc = numericCharacters(nls);
    QString t = text.trimmed();
    const bool pictureUsesNls = picture.contains(QLatin1Char('D'), Qt::CaseInsensitive)
                                || picture.contains(QLatin1Char('G'), Qt::CaseInsensitive);
    const QChar decimal = pictureUsesNls ? nc.decimal : QLatin1Char('.');
    const QChar group = pictureUsesNls ? nc.group : QLatin1Char(',');
    // Group characters go before the decimal is replaced: "1.234,56" becomes "1234,56" and then
    // "1234.56". In the other order the new point would be removed as a group character.
    if (!picture.isEmpty() || !nls.isEmpty())
        t.remove(group);
    if (decimal != QLatin1Char('.'))
        t.replace(decimal, QLatin1Char('.'));
    bool ok = false;
    // The C locale takes the point as decimal whatever the user's locale is.
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok)
        return std::nullopt;
    return v;
}
