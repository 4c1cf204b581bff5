#include "FonteCaixaConversor.h"

#include "ContextoEstacao.h"
#include "EsteiraMensagens.h"
#include "EsteiraServidorConversor.h"

FonteCaixaConversor::FonteCaixaConversor(ContextoEstacao &contexto,
                                         EsteiraTextoRecebido &ultimoTexto,
                                         EsteiraServidorConversor &servidor,
                                         const std::atomic<bool> &parar)
    : m_fornecedor(contexto.vEsteira), m_servidor(servidor), m_parar(parar),
      m_monitor([&contexto](const QString &t) { contexto.monitorar(t); }),
      m_leitura(contexto.vEsteira, &ultimoTexto,
                [&contexto](const QString &t) { contexto.monitorar(t); })
{
}

QString FonteCaixaConversor::LerDadosCaixa(TEstadoCaixa &estado)
{
    const EsteiraLeituraConversor::Leitura r = m_leitura.LerDadosCaixa(
        FStringAnterior ? *FStringAnterior : QString(), [this] { return m_parar.load(); });
    if (!r.vERRO.isEmpty())
        estado.vERRO = r.vERRO;
    m_origem = r.origem;
    if (r.repetida) {
        // The conveyor sends the reading again because its answer was lost: nothing is
        // recorded, but it hears that answer again, on the connection that asked.
        if (r.texto == m_ultimaLeitura && !m_ultimaResposta.isEmpty()) {
            m_monitor(QStringLiteral("Leitura repetida, resposta enviada de novo: ")
                      + m_ultimaResposta);
            m_servidor.responder(m_ultimaResposta, m_origem);
        }
        return QString();
    }
    m_leituraEmMaos = r.leitura;
    return r.leitura;
}

void FonteCaixaConversor::responder(const QString &resposta)
{
    m_ultimaLeitura = m_leituraEmMaos;
    m_ultimaResposta = resposta;
    // An empty answer: this supplier expects none for the outcome. It goes back on the
    // connection that sent the box, never to another client.
    if (!resposta.isEmpty())
        m_servidor.responder(resposta, m_origem);
}

void FonteCaixaConversor::CaixaGravada(const TEstadoCaixa &)
{
    responder(EsteiraMensagens::respostaCaixaGravada(m_fornecedor));
}

void FonteCaixaConversor::CaixaRecusada(const TEstadoCaixa &estado)
{
    responder(EsteiraMensagens::respostaCaixaRecusada(m_fornecedor, estado.vERRO));
}

void FonteCaixaConversor::FalhaCiclo(const TEstadoCaixa &estado, const QString &textoFalha)
{
    responder(EsteiraMensagens::respostaFalhaGeral(m_fornecedor, estado.vERRO, textoFalha));
}
