#pragma once

#include "EsteiraLeituraAplipack.h"
#include "FonteCaixa.h"

#include <atomic>
#include <functional>

struct ContextoEstacao;
class EsteiraTextoRecebido;

// Box readings of an "Aplipack" conveyor: each message its controller sends, turned into a
// box reading through the pre-label's alphanumeric code. No answers go back.
class FonteCaixaAplipack : public FonteCaixa
{
public:
    // conectado: whether the conveyor's connection is up now (any thread).
    FonteCaixaAplipack(ContextoEstacao &contexto, EsteiraTextoRecebido &recebidos,
                       const std::atomic<bool> &parar, std::function<bool()> conectado = {});

    QString LerDadosCaixa(TEstadoCaixa &estado) override;
    static QString TextoAguardando()
    {
        return QStringLiteral("ERP Disponível - Aguardando Retorno Server Aplipack...");
    }
    // While the connection is down the station says so instead of waiting silently.
    QString textoAguardando() const override;
    QString textoSincronizar() const override { return QStringLiteral("Executando Processo..."); }
    bool reconheceReenvio() const override { return true; }

private:
    const std::atomic<bool> &m_parar;
    std::function<bool()> m_conectado;
    EsteiraLeituraAplipack m_leitura;
};
