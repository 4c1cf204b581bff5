#pragma once

#include "CicloProducao.h"
#include "ContextoEstacao.h"
#include "FonteCaixa.h"

#include <QThread>
#include <atomic>
#include <memory>

class SaidaEstacao;

// The station's reading thread: runs the production cycle on a connection of its own until
// it is asked to stop or an unexpected error ends it.
class TThreadLeitura : public QThread
{
    Q_OBJECT
public:
    // The source is built for the context this thread keeps (the cycle refers to both).
    using CriarFonte = std::function<std::unique_ptr<FonteCaixa>(ContextoEstacao &,
                                                                 const std::atomic<bool> &parar)>;
    TThreadLeitura(const ContextoEstacao &contexto, const CriarFonte &criarFonte,
                   SaidaEstacao &saida, QObject *parent = nullptr);
    ~TThreadLeitura() override;

    ContextoEstacao &contexto() { return m_ctx; }
    CicloProducao &ciclo() { return *m_ciclo; }
    FonteCaixa &fonte() { return *m_fonte; }

    // Asks the cycle to stop; the box in hand finishes first.
    void Parar() { m_parar = true; }
    bool vErroThread() const { return m_ciclo->vErroThread; }

protected:
    void run() override;

private:
    ContextoEstacao m_ctx;
    std::atomic<bool> m_parar{false};
    std::unique_ptr<FonteCaixa> m_fonte;
    std::unique_ptr<CicloProducao> m_ciclo;
};
