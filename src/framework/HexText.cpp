/*
 * Decodes in two passes: digit pairs become bytes, then byte pairs become UTF-16 code units. A bad
 * digit ends the first pass, and the second converts the whole units gathered so far.
 */
#include "HexText.h"

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

QString HexParaUnicode(const QByteArray &hex)
{
    // Integer division drops an odd last digit: 9 digits make 4 bytes, hence 2 units.
    const qsizetype byteCount = hex.size() / 2;
    QByteArray bytes;
    bytes.reserve(byteCount);
    for (qsizetype i = 0; i < byteCount; ++i) {
        const int high = hexValue(hex.at(2 * i));
        const int low = hexValue(hex.at(2 * i + 1));
        if (high < 0 || low < 0)
            break;
        bytes.append(char((high << 4) | low));
    }
    QString text;
    const qsizetype units = bytes.size() / 2;
    text.reserve(units);
    for (qsizetype i = 0; i < units; ++i) {
        const auto lo = static_cast<unsigned char>(bytes.at(2 * i));
        const auto hi = static_cast<unsigned char>(bytes.at(2 * i + 1));
        // The low byte comes first: "E700" gives bytes E7 and 00, so 0xE7 | (0x00 << 8) is U+00E7.
        text.append(QChar(char16_t(lo | (hi << 8))));
    }
    return text;
}
