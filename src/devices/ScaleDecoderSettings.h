#pragma once

#include "TBalanca.h"
#include "TParametrizacaoPeriferico.h"

// Gives the decoder the frame layout of a scale on the generic routine, as the station does
// when it sets a scale up. The capture protocol, the weighing number mode and its position
// are not part of a station's settings and stay as they are.
void configurarBalancaGenerica(TBalanca &balanca, const TParametrizacaoPeriferico &p);
