#pragma once

#include "EstadoCaixa.h"

#include <QString>

// Where the cycle gets each box reading from and how it answers: the station's own serial
// reader and scale, or a conveyor's controller. The cycle asks LerDadosCaixa once per box and
// calls one of the answer hooks after the box's outcome is written.
class FonteCaixa
{
public:
    virtual ~FonteCaixa() = default;

    // The reading of this cycle, or empty text. May set estado.vERRO (reader, scale or
    // conveyor faults); an empty reading without an error means "no box this time".
    // Returns promptly once pararSolicitado() is true.
    virtual QString LerDadosCaixa(TEstadoCaixa &estado) = 0;

    // Answers to the box's source after its outcome: recorded, refused (vERRO), or the cycle
    // failed with an unexpected error (vERRO and the failure's text).
    virtual void CaixaGravada(const TEstadoCaixa &) {}
    virtual void CaixaRecusada(const TEstadoCaixa &) {}
    virtual void FalhaCiclo(const TEstadoCaixa &, const QString &) {}

    // Status texts of "waiting for a box" and "processing a box".
    virtual QString textoAguardando() const
    {
        return QStringLiteral("ERP Disponível - Aguardando...");
    }
    virtual QString textoSincronizar() const { return QStringLiteral("Lendo Peso..."); }

    // Conveyors repeat their last message: a reading equal to the previous one is no box.
    virtual bool ignoraLeituraRepetida() const { return false; }
    // A conveyor whose answer was lost sends its reading again, also to a station that was
    // restarted meanwhile: the box it recorded is answered as recorded, not refused as used.
    virtual bool reconheceReenvio() const { return false; }

    // The handshake with the box's source: ready for the next box / busy with this one.
    // Called on the reading thread, together with the status texts above.
    virtual void Aguardando() {}
    virtual void Sincronizar() {}

    // The cycle's last box reading (set by the cycle), for sources that compare with it.
    const QString *FStringAnterior = nullptr;

    // The cycle starts a box: forget the device texts of the previous one.
    virtual void NovaCaixa() {}
    // The run ends: stop listening to the devices.
    virtual void Encerrar() {}
};
