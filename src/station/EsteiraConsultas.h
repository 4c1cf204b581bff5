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

// The box number recorded for this pre-label from exactly this reading (string_plc) within
// the last janelaSegundos by the server's clock, on linha (any line when 0); empty when
// there is none: a conveyor sending again a reading whose answer it lost.
QString caixaGravadaPelaLeitura(Database &db, const QString &idPreEtiqueta,
                                const QString &leitura, int linha, int janelaSegundos);

} // namespace EsteiraConsultas
