#pragma once

#include "EsteiraLeituraConversor.h"
#include "FonteCaixa.h"

#include <atomic>
#include <functional>

struct ContextoEstacao;
class EsteiraServidorConversor;
class EsteiraTextoRecebido;

// Box readings of a "Torfresma" or "WR Automação" conveyor, a client of the station's server
// socket: each text it sends is a box reading or an error word, and the outcome of each box
// is answered on the same socket.
class FonteCaixaConversor : public FonteCaixa
{
public:
    FonteCaixaConversor(ContextoEstacao &contexto, EsteiraTextoRecebido &ultimoTexto,
                        EsteiraServidorConversor &servidor, const std::atomic<bool> &parar);

    QString LerDadosCaixa(TEstadoCaixa &estado) override;
    void CaixaGravada(const TEstadoCaixa &estado) override;
    void CaixaRecusada(const TEstadoCaixa &estado) override;
    void FalhaCiclo(const TEstadoCaixa &estado, const QString &textoFalha) override;
    bool ignoraLeituraRepetida() const override { return true; }
    bool reconheceReenvio() const override { return true; }

private:
    void responder(const QString &resposta);

    QString m_fornecedor;
    EsteiraServidorConversor &m_servidor;
    const std::atomic<bool> &m_parar;
    std::function<void(const QString &)> m_monitor;
    EsteiraLeituraConversor m_leitura;
    quint64 m_origem = 0; // the connection of the box in hand
    QString m_leituraEmMaos;
    // The last reading answered and its answer, for a conveyor that sends it again.
    QString m_ultimaLeitura;
    QString m_ultimaResposta;
};
