#pragma once

#include <QString>

// The text with every character outside '0'..'9' removed.
QString SomenteDigitos(const QString &texto);

// A number written the plant's way ('.' groups thousands, ',' marks decimals), read with the
// system's number format where ',' is its decimal separator and the same way elsewhere; the
// default when the text is not a number. Never raises.
double TextoParaReal(const QString &texto, double padrao);

// The text without the blanks and control characters (codes up to 32) around it, as a frame
// cut from a serial line is handed to the decoder.
QString trimBlanksAndControls(const QString &texto);
