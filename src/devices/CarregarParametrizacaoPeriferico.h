#pragma once

#include "TParametrizacaoPeriferico.h"

// Reads the peripheral settings of a station (by company and station name) and of one of its
// scale items (itemBalanca 0 = the station's default item) from the database "Data_Base".
// No configuration row gives the defaults with Parametrizado false. Database errors pass to
// the caller as DbError.
TParametrizacaoPeriferico CarregarParametrizacaoPeriferico(int codigoEmpresa,
                                                           const QString &nomeEstacao,
                                                           int itemBalanca);

// The texts the settings screens store for parity and flow control.
TParidadePeriferico paridadeDoTexto(const QString &texto);
TControleFluxo controleFluxoDoTexto(const QString &texto);
