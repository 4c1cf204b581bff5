/*
 * Turns a layout text into a ScaleFrameLayout, and a reading into the bytes of one frame. The body
 * is either a short bracketed text or a row of filler over which the number, the weight and the
 * stability character are written in that order, so a later field wins where two overlap. The
 * start and end bytes go round the finished body and count in no position or length.
 */
#include "ScaleFrame.h"

#include <QStringList>
#include <cmath>
#include <stdexcept>

namespace {

int toInt(const QString &text, const QString &entry)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok)
        throw std::invalid_argument(("bad layout entry: " + entry).toStdString());
    return v;
}

// Overwrites body from a 1-based position. A body that is too short first grows with blanks, not
// with the layout's filler: an empty body, position 3 and "AB" give two blanks and "AB". A
// position below 1 writes nothing.
void put(QByteArray &body, int position, const QByteArray &field)
{
    if (position < 1)
        return;
    const int needed = position - 1 + int(field.size());
    if (body.size() < needed)
        body.append(needed - body.size(), ' ');
    body.replace(position - 1, field.size(), field);
}

QByteArray weightField(const ScaleFrameLayout &l, double weight)
{
    const bool negative = weight < 0;
    QByteArray digits;
    if (l.decimalPoint) {
        digits = QByteArray::number(std::fabs(weight), 'f', l.decimals);
    } else {
        // The point is implied: 12.5 with 3 decimals becomes 12500, which the padding below turns
        // into "012500" at length 6.
        const double scaled = std::round(std::fabs(weight) * std::pow(10.0, l.decimals));
        digits = QByteArray::number(qint64(scaled));
    }
    // The minus sign takes one of the field's places, so -12.5 at length 6 is "-12500".
    const int width = l.weightLength - (negative ? 1 : 0);
    if (digits.size() < width)
        digits.prepend(QByteArray(width - digits.size(), '0'));
    if (negative)
        digits.prepend('-');
    // A value too long for the field keeps its low digits: 1234.567 gives "234567" at length 6.
    return digits.right(l.weightLength);
}

} // namespace

ScaleFrameLayout ScaleFrameLayout::parse(const QString &text)
{
    ScaleFrameLayout l;
    const QStringList entries = text.split(u',', Qt::SkipEmptyParts);
    for (const QString &raw : entries) {
        const QString entry = raw.trimmed();
        const QString key = entry.section(u'=', 0, 0);
        const QStringList v = entry.section(u'=', 1).split(u':');
        if (key == QStringLiteral("start")) {
            const int c = toInt(v.value(0), entry);
            // Code 0 means no start byte, not a NUL byte.
            l.start = c ? QByteArray(1, char(c)) : QByteArray();
        } else if (key == QStringLiteral("end")) {
            l.end.clear();
            for (const QString &c : v)
                l.end.append(char(toInt(c, entry)));
        } else if (key == QStringLiteral("length")) {
            l.bodyLength = toInt(v.value(0), entry);
        } else if (key == QStringLiteral("filler")) {
            // The entry was trimmed, so "filler= " arrives here with an empty value, and that
            // stands for a blank.
            l.filler = v.value(0).isEmpty() ? ' ' : v.value(0).at(0).toLatin1();
        } else if (key == QStringLiteral("weight")) {
            l.weightPosition = toInt(v.value(0), entry);
            if (v.size() > 1)
                l.weightLength = toInt(v.value(1), entry);
        } else if (key == QStringLiteral("decimals")) {
            l.decimals = toInt(v.value(0), entry);
        } else if (key == QStringLiteral("point")) {
            l.decimalPoint = true;
        } else if (key == QStringLiteral("stab")) {
            l.stabilityPosition = toInt(v.value(0), entry);
            if (v.size() > 1 && !v.at(1).isEmpty())
                l.stableChar = v.at(1).at(0).toLatin1();
            if (v.size() > 2 && !v.at(2).isEmpty())
                l.unstableChar = v.at(2).at(0).toLatin1();
        } else if (key == QStringLiteral("seq")) {
            l.sequencePosition = toInt(v.value(0), entry);
            if (v.size() > 1)
                l.sequenceLength = toInt(v.value(1), entry);
        } else if (key == QStringLiteral("bracketed")) {
            l.bracketed = true;
        } else {
            throw std::invalid_argument(("unknown layout entry: " + entry).toStdString());
        }
    }
    return l;
}

QByteArray buildScaleFrame(const ScaleFrameLayout &l, double weight, bool stable,
                           qint64 sequence)
{
    QByteArray body;
    if (l.bracketed) {
        body = '[' + QByteArray(stable ? "" : "U")
               + QByteArray::number(weight, 'f', l.decimals) + ']';
    } else {
        body = QByteArray(qMax(0, l.bodyLength), l.filler);
        // A sequence field overrides this position: with seq=1:4 and number 7, "0007 " fills
        // places 1 to 5 and the weight starts at 6. Number 12345 is not cut and moves the weight
        // to 7.
        int weightPosition = l.weightPosition;
        if (l.sequencePosition > 0) {
            QByteArray seq = QByteArray::number(sequence);
            if (seq.size() < l.sequenceLength)
                seq.prepend(QByteArray(l.sequenceLength - seq.size(), '0'));
            put(body, l.sequencePosition, seq + ' ');
            // The weight follows the blank that ends the number.
            weightPosition = l.sequencePosition + int(seq.size()) + 1;
        }
        put(body, weightPosition, weightField(l, weight));
        if (l.stabilityPosition > 0)
            put(body, l.stabilityPosition, QByteArray(1, stable ? l.stableChar : l.unstableChar));
        // Fields may have run past the fixed length; the surplus is cut so that the frame keeps
        // its size.
        if (l.bodyLength > 0 && body.size() > l.bodyLength)
            body.truncate(l.bodyLength);
    }
    return l.start + body + l.end;
}
