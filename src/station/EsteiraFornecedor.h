#pragma once

#include <QString>

// The conveyor suppliers the station knows (line column fornecedor_esteira_automat). Any
// other value means the station's own serial reader and scale.
namespace EsteiraFornecedor {

inline QString Asuan() { return QStringLiteral("Asuan"); }
inline QString Aplipack() { return QStringLiteral("Aplipack"); }
inline QString Torfresma() { return QStringLiteral("Torfresma"); }
inline QString WRAutomacao() { return QStringLiteral("WR Automação"); }

} // namespace EsteiraFornecedor
