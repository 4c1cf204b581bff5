/*
 * Hands the reading to m_leitura, which gets its database look-ups, stop test and monitor as
 * callbacks. LerDadosCaixa then copies an error and what came with it into the box state, and
 * textoAguardando picks the status text from the connection's state. The callbacks keep references
 * to the context, so it must outlive this object.
 */
#include "FonteCaixaAplipack.h"

#include "ComandosEstacao.h"
#include "ContextoEstacao.h"
#include "EsteiraConsultas.h"
#include "EsteiraMensagens.h"

namespace {

EsteiraLeituraAplipack::Consultas consultas(ContextoEstacao &ctx)
{
    EsteiraLeituraAplipack::Consultas c;
    c.buscarPreEtiqueta = [&ctx](const QString &codigo) {
        return EsteiraConsultas::buscarPreEtiquetaAlfanumerica(*ctx.db, codigo);
    };
    // An unknown line gives nullopt, kept apart from a line whose flag is 0.
    c.imprimeEtiquetaErroDaLinha = [&ctx](int linha) -> std::optional<int> {
        const TLinhaConsulta l = ComandosEstacao::BuscarLinhaProducao(*ctx.db, linha);
        if (l.vazia())
            return std::nullopt;
        return int(l.numero(QStringLiteral("imprime_etiqueta_erro")));
    };
    return c;
}

} // namespace

FonteCaixaAplipack::FonteCaixaAplipack(ContextoEstacao &contexto,
                                       EsteiraTextoRecebido &ultimoTexto,
                                       const std::atomic<bool> &parar,
                                       std::function<bool()> conectado)
    : m_parar(parar), m_conectado(std::move(conectado)),
      m_leitura(&ultimoTexto, consultas(contexto),
                [&contexto](const QString &t) { contexto.monitorar(t); })
{
}

QString FonteCaixaAplipack::LerDadosCaixa(TEstadoCaixa &estado)
{
    EsteiraLeituraAplipack::Leitura r;
    try {
        r = m_leitura.LerDadosCaixa([this] { return m_parar.load(); });
    } catch (...) {
        // A look-up failed (a server restarting): the failed-cycle row keeps the message.
        estado.FRetorno = m_leitura.vControleValor;
        throw;
    }
    // A reading without error writes nothing to estado. With one, a line of 0 or an absent flag
    // leaves the box's own values as they were.
    if (!r.vERRO.isEmpty()) {
        estado.vERRO = r.vERRO;
        if (r.vLinhaProducao != 0)
            estado.vLinhaProducao = r.vLinhaProducao;
        if (r.vImprimiEtiquetaErro)
            estado.vImprimiEtiquetaErro = *r.vImprimiEtiquetaErro;
    }
    return r.leitura;
}

QString FonteCaixaAplipack::textoAguardando() const
{
    // An empty m_conectado, the constructor's default, counts as connected.
    if (m_conectado && !m_conectado())
        return EsteiraMensagens::statusSemConexaoAplipack();
    return TextoAguardando();
}
