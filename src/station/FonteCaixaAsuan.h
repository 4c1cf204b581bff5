#pragma once

#include "FonteCaixa.h"

class EsteiraTagLink;

// Box readings of an "Asuan" conveyor: the PLC's data tags after its ready flag, and the
// ready/busy flags written back. The tag link belongs to the station and outlives the thread.
class FonteCaixaAsuan : public FonteCaixa
{
public:
    explicit FonteCaixaAsuan(EsteiraTagLink &link);

    QString LerDadosCaixa(TEstadoCaixa &estado) override;
    void Aguardando() override;
    void Sincronizar() override;
    static QString TextoAguardando()
    {
        return QStringLiteral("ERP Disponível - Aguardando Retorno...");
    }
    // While the PLC does not answer the station says so instead of waiting silently.
    QString textoAguardando() const override;
    QString textoSincronizar() const override { return QStringLiteral("Processando Retorno..."); }
    bool ignoraLeituraRepetida() const override { return true; }
    bool reconheceReenvio() const override { return true; }

private:
    EsteiraTagLink &m_link;
};
