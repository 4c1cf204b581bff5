#pragma once

#include "BoxChecks.h"

#include <QString>

// The demo's records of each box, in the station's tables: a good box gets its lot entry
// (which marks its pre-label used) and a "Gerado Lote Entrada" log row; a refused box gets a
// log row with its error text. Both are committed before the label job, which reads them on
// a connection of its own. Raise DbError.
namespace BoxRecorder {

// Returns the key of the new lot entry.
qint64 gravarCaixa(const DadosCaixa &d, const QString &leitura, const QString &numeroCaixa,
                   const QString &estacao);

// Returns the key of the log row (what an error label would print).
qint64 gravarRecusa(const DadosCaixa &d, const QString &leitura, const QString &erro,
                    int idLinhaEstacao);

} // namespace BoxRecorder
