#include "EsteiraLeituraAplipack.h"

#include "EsteiraErros.h"
#include "EsteiraTextoRecebido.h"

#include <QThread>

EsteiraLeituraAplipack::EsteiraLeituraAplipack(EsteiraTextoRecebido *ultimoTexto,
                                               Consultas consultas,
                                               std::function<void(const QString &)> monitor)
    : m_ultimoTexto(ultimoTexto)
    , m_consultas(std::move(consultas))
    , m_monitor(std::move(monitor))
{
}

EsteiraLeituraAplipack::Leitura
EsteiraLeituraAplipack::LerDadosCaixa(const std::function<bool()> &parar, int intervaloMs)
{
    Leitura r;
    QString texto;
    for (;;) {
        if (parar && parar())
            return r;
        texto = m_ultimoTexto->ler().trimmed();
        if (!texto.isEmpty() && texto != vControleValor)
            break;
        QThread::msleep(ulong(qMax(1, intervaloMs)));
    }
    if (m_monitor)
        m_monitor(QStringLiteral("Retorno PLC: ") + texto);
    vControleValor = texto;
    r.texto = texto;

    const EsteiraMensagens::MensagemAplipack m = EsteiraMensagens::interpretarAplipack(texto);
    if (!m.vERRO.isEmpty()) {
        r.vERRO = m.vERRO;
        return r;
    }
    if (parar && parar())
        return r;
    const auto preEtiqueta = m_consultas.buscarPreEtiqueta
                                 ? m_consultas.buscarPreEtiqueta(m.codigoAlfanumerico)
                                 : std::nullopt;
    if (!preEtiqueta) {
        r.vERRO = EsteiraErros::ERROR_0004();
        return r;
    }
    r.vLinhaProducao = preEtiqueta->idLinhaProducao;
    r.vImprimiEtiquetaErro = m_consultas.imprimeEtiquetaErroDaLinha
                                 ? m_consultas.imprimeEtiquetaErroDaLinha(r.vLinhaProducao)
                                 : std::nullopt;
    if (!r.vImprimiEtiquetaErro) {
        r.vERRO = EsteiraErros::ERROR_0014();
        return r;
    }
    r.leitura = EsteiraMensagens::montarLeituraAplipack(m, preEtiqueta->idPreEtiqueta);
    return r;
}
