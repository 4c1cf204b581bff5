#pragma once

#include "BoxPlan.h"

#include <QList>
#include <QString>
#include <QStringList>

// What the station did with one box of the batch, read from its own records.
struct ResultadoCaixa
{
    CaixaPlanejada plano;
    QStringList mensagens;  // mensagem_erro of the station's log rows for the box, in order
    QString numeroCaixa;    // of the lot entry, when the box was recorded
    double pesoLiquido = 0;
    bool respondeu = false; // the station finished the box within the time allowed
};

// The end of the run: one line per box with the station's verdict, where the labels went and
// the totals.
namespace DemoReport {

void imprimir(const QList<ResultadoCaixa> &resultados, const QString &porta,
              const QString &arquivoPorta, int mensagensMostradas);

} // namespace DemoReport
