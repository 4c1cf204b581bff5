#pragma once

#include "BoxCycle.h"

#include <QList>
#include <QString>

// The end of the run: one row per box (box, pre-label, weight, verdict, label file and its
// bytes), where the labels went, and what the database now holds for the batch.
namespace DemoReport {

void imprimir(const QList<ResultadoCaixa> &resultados, const QString &porta,
              const QString &arquivoPorta, const QString &pastaSaida, int mensagensMostradas);

} // namespace DemoReport
