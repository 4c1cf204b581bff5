#pragma once

#include "EsteiraLeituraAplipack.h"
#include "FonteCaixa.h"

#include <atomic>

struct ContextoEstacao;
class EsteiraTextoRecebido;

// Box readings of an "Aplipack" conveyor: each message its controller sends, turned into a
// box reading through the pre-label's alphanumeric code. No answers go back.
class FonteCaixaAplipack : public FonteCaixa
{
public:
    FonteCaixaAplipack(ContextoEstacao &contexto, EsteiraTextoRecebido &ultimoTexto,
                       const std::atomic<bool> &parar);

    QString LerDadosCaixa(TEstadoCaixa &estado) override;
    QString textoAguardando() const override
    {
        return QStringLiteral("ERP Disponível - Aguardando Retorno Server Aplipack...");
    }
    QString textoSincronizar() const override { return QStringLiteral("Executando Processo..."); }

private:
    const std::atomic<bool> &m_parar;
    EsteiraLeituraAplipack m_leitura;
};
