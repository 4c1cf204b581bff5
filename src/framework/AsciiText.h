#pragma once

#include <QString>

// Upper-cases only the letters a to z; accented and other characters stay as they are, the
// way company and terminal names are compared across the system.
QString UpperAscii(const QString &text);
