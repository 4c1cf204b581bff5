/*
 * Wraps the station's error constants as functions that give a QString, so the conveyor code
 * depends on this one namespace for its refusals. The message parser picks 0001, 0002 and 0023,
 * the error word lookup picks 0024 to 0028, and the two readers add 0004, 0014 and 0029. The
 * returned text travels in a vERRO field, where empty means no refusal, so a constant used here
 * must not be empty.
 */
#pragma once

#include "station/ErrosEstacao.h"

#include <QString>

// The refusal texts the conveyor links give: the station's own list (ErrosEstacao.h); the
// station stores them whole in producao_automatica.mensagem_erro.
namespace EsteiraErros {

inline QString ERROR_0001() { return ErroEstacao::ERROR_0001; }
inline QString ERROR_0002() { return ErroEstacao::ERROR_0002; }
inline QString ERROR_0004() { return ErroEstacao::ERROR_0004; }
inline QString ERROR_0014() { return ErroEstacao::ERROR_0014; }
inline QString ERROR_0023() { return ErroEstacao::ERROR_0023; }
inline QString ERROR_0024() { return ErroEstacao::ERROR_0024; }
inline QString ERROR_0025() { return ErroEstacao::ERROR_0025; }
inline QString ERROR_0026() { return ErroEstacao::ERROR_0026; }
inline QString ERROR_0027() { return ErroEstacao::ERROR_0027; }
inline QString ERROR_0028() { return ErroEstacao::ERROR_0028; }
inline QString ERROR_0029() { return ErroEstacao::ERROR_0029; }
inline QString ERROR_9993() { return ErroEstacao::ERROR_9993; }
inline QString ERROR_9994() { return ErroEstacao::ERROR_9994; }
inline QString ERROR_9995() { return ErroEstacao::ERROR_9995; }
inline QString ERROR_9996() { return ErroEstacao::ERROR_9996; }
inline QString ERROR_9997() { return ErroEstacao::ERROR_9997; }
inline QString ERROR_9999() { return ErroEstacao::ERROR_9999; }

} // namespace EsteiraErros
