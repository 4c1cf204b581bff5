#pragma once

#include <QByteArray>
#include <QString>

// Text stored by label templates as hex digits of UTF-16 little-endian code units:
// "41004200" is "AB". Decoding stops at the first character that is not a hex digit; an odd
// last digit or byte is ignored.
QString HexParaUnicode(const QByteArray &hex);
