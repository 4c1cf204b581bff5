#include "TThreadLeitura.h"

#include "db/Database.h"

TThreadLeitura::TThreadLeitura(const ContextoEstacao &contexto, const CriarFonte &criarFonte,
                               SaidaEstacao &saida, QObject *parent)
    : QThread(parent), m_ctx(contexto)
{
    m_fonte = criarFonte(m_ctx, m_parar);
    m_ciclo = std::make_unique<CicloProducao>(m_ctx, *m_fonte, saida, m_parar);
}

TThreadLeitura::~TThreadLeitura()
{
    m_parar = true;
    wait();
}

void TThreadLeitura::run()
{
    // Every statement of the cycle runs on this thread's own connection, which the database
    // opens on first use and closes when the thread finishes.
    m_ciclo->Execute();
}
