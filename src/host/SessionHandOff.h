#pragma once

#include <QString>
#include <QStringList>

// The host hands its connection parameters over through rows of torva.torva_session whose
// name starts with the marker "*BDE*" (exactly, upper case) followed by the parameter name.
namespace SessionHandOff {

inline constexpr char Marker[] = "*BDE*";

// Reads those rows in n_value order as "NAME=value" lines (the marker removed wherever it
// appears in the name), then deletes them. Other rows, a lower-case "*bde*" one included, are
// neither read nor deleted.
QStringList takeConnectionParams(const QString &databaseName = QStringLiteral("data_base"));

} // namespace SessionHandOff
