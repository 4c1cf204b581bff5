#pragma once

#include "EsteiraLeituraAplipack.h"
#include "EsteiraTagLink.h"

#include <QString>
#include <optional>

class Database;

// The statements the conveyor links run themselves.
namespace EsteiraConsultas {

// Q_ParametrosPLC: the PLC tag names of the company's station; none without a row.
std::optional<ParametrosPLC> lerParametrosPLC(Database &db, int codigoEmpresa,
                                              const QString &estacao);

// The pre-label with this alphanumeric code ("0" is looked for when the code is empty).
std::optional<EsteiraLeituraAplipack::PreEtiqueta>
buscarPreEtiquetaAlfanumerica(Database &db, const QString &codigoAlfanumerico);

} // namespace EsteiraConsultas
