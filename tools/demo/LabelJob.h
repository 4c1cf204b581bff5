#pragma once

#include "BoxChecks.h"

#include <QString>

// The production label of a good box, printed by the label generator on its own thread with
// the demo's box layout, to the station's printer port. The port is a file here: it is
// emptied before each job, so what it holds afterwards is exactly that label, and a copy is
// kept per box.
struct ResultadoEtiqueta
{
    bool terminou = false;     // the generator reported the end of its run
    bool impressa = false;     // the generator says the label went out
    QString arquivo;           // copy of the bytes the port received
    qint64 bytes = 0;
};

struct PedidoEtiqueta
{
    DadosCaixa caixa;
    QString numeroCaixa;
    QString codigoFabrica;
    QString portaImpressora;   // as the station's settings name it ("LPT1")
    QString arquivoPorta;      // the file that port is mapped to
    QString pastaSaida;
    QString estacao;
    double idLayout = 1;
};

ResultadoEtiqueta imprimirEtiqueta(const PedidoEtiqueta &pedido);
