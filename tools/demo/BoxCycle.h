#pragma once

#include "BoxPlan.h"
#include "DemoDatabase.h"

#include <QString>

class DemoDevices;
struct DadosCaixa;

// What became of one box, for the summary.
struct ResultadoCaixa
{
    CaixaPlanejada plano;
    QString leitura;        // the reading as the station builds it (reader text + weight)
    double pesoBruto = 0;   // decoded from the scale, kg; 0 when none was taken
    double pesoLiquido = 0;
    QString numeroCaixa;
    QString erro;           // the refusal; empty for a recorded box
    QString arquivoEtiqueta;
    qint64 bytesEtiqueta = 0;
    int quadrosBalanca = 0; // frames decoded in the weighing window
    QString falha;          // the chain itself broke (port silent, no label bytes...)
};

// One pass of the station's serial cycle for a box, on the main thread: the reader text,
// the weighing window with every scale frame decoded, the demo's checks, then the records and
// the production label of a good box or the log row of a refused one.
class BoxCycle
{
public:
    BoxCycle(DemoDevices &dispositivos, const DemoDatabase::LinhaSerial &linha, int janelaMs,
             const QString &pastaSaida);

    ResultadoCaixa executar(const CaixaPlanejada &caixa);

private:
    QString lerTextoLeitor(ResultadoCaixa &r);
    bool pesar(ResultadoCaixa &r, double &peso);
    void registrar(ResultadoCaixa &r, DadosCaixa &dados);

    DemoDevices &m_dispositivos;
    DemoDatabase::LinhaSerial m_linha;
    int m_janelaMs = 0;
    QString m_pastaSaida;
};
