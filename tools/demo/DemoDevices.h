#pragma once

#include "devices/TParametrizacaoPeriferico.h"

#include "ReaderSimulator.h"
#include "ScaleSimulator.h"

#include <QString>

// The world around the demo's station: the simulated code reader and scale on
// pseudo-terminals behind the station's own port names, and the printer port as a file. The
// station opens its ports itself.
class DemoDevices
{
public:
    DemoDevices() = default;
    ~DemoDevices();

    // False with the reason in *erro when a simulator, the settings or a port fail.
    bool iniciar(int codigoEmpresa, const QString &estacao, const QString &pastaSaida,
                 QString *erro);
    void fechar();

    // Frames a scale of the demo's model sends: start character, "ST" stable or "US" while
    // moving, ",GS,+", the weight in nine characters with three decimals, "kg", end character.
    QByteArray quadroBalanca(double peso, bool estavel) const;
    // A box arrives on the scale: it settles on its weight with some noise, or keeps swinging.
    void colocarCaixa(double peso, bool assenta, quint32 semente);
    // The box leaves: the scale reads zero again.
    void esvaziarBalanca();

    const TParametrizacaoPeriferico &parametros() const { return m_parametros; }
    QString arquivoImpressora() const { return m_arquivoImpressora; }
    QString ptyLeitor() const { return m_ptyLeitor; }
    QString ptyBalanca() const { return m_ptyBalanca; }

    ReaderSimulator leitorSimulado;
    ScaleSimulator balancaSimulada;

    static constexpr int IntervaloQuadrosMs = 100;

private:
    TParametrizacaoPeriferico m_parametros;
    QString m_arquivoImpressora;
    QString m_ptyLeitor;
    QString m_ptyBalanca;
};
