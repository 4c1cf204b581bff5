/*
 * Turns the next Aplipack message in the receive queue into a box reading. The loop polls the
 * queue and filters repeats, then the message is parsed, its pre-label looked up, then the line of
 * that pre-label, and finally the reading is built. Each step can end the call with its own error
 * in vERRO, leaving leitura empty. vControleValor carries the last message from one call to the
 * next, so the same object has to be kept between readings.
 */
#include "EsteiraLeituraAplipack.h"

#include "EsteiraErros.h"
#include "EsteiraTextoRecebido.h"

#include <QThread>

EsteiraLeituraAplipack::EsteiraLeituraAplipack(EsteiraTextoRecebido *recebidos,
                                               Consultas consultas,
                                               std::function<void(const QString &)> monitor)
    : m_recebidos(recebidos)
    , m_consultas(std::move(consultas))
    , m_monitor(std::move(monitor))
{
}

EsteiraLeituraAplipack::Leitura
EsteiraLeituraAplipack::LerDadosCaixa(const std::function<bool()> &parar, int intervaloMs)
{
    Leitura r;
    EsteiraTextoRecebido::Recebido recebido;
    QString texto;
    for (;;) {
        if (parar && parar())
            return r;
        // A repeat or a blank message is skipped without a sleep, so a backlog drains at once and
        // the pause comes only when the queue gives nothing.
        if (m_recebidos->retirar(recebido)) {
            texto = recebido.texto.trimmed();
            // The same box message again is the conveyor repeating itself; an unread box
            // ("NO LEIDO") or a refused message is a box each time.
            if (!texto.isEmpty()
                && (texto != vControleValor || recebido.excedente
                    || texto.contains(QStringLiteral("NO LEIDO"))))
                break;
            continue;
        }
        // The floor of 1 ms keeps a zero interval from spinning and a negative one from turning
        // into a huge unsigned wait.
        QThread::msleep(ulong(qMax(1, intervaloMs)));
    }
    if (m_monitor)
        m_monitor(QStringLiteral("Retorno PLC: ") + texto);
    // Remembered before the checks below, so a message they refuse is also passed over when it
    // comes again.
    vControleValor = texto;
    r.texto = texto;
    if (recebido.excedente) {
        r.vERRO = EsteiraErros::ERROR_0029();
        return r;
    }

    // A message taken is handled to its end, stop or not: it has left the queue.
    const EsteiraMensagens::MensagemAplipack m = EsteiraMensagens::interpretarAplipack(texto);
    if (!m.vERRO.isEmpty()) {
        r.vERRO = m.vERRO;
        return r;
    }
    const auto preEtiqueta = m_consultas.buscarPreEtiqueta
                                 ? m_consultas.buscarPreEtiqueta(m.codigoAlfanumerico)
                                 : std::nullopt;
    if (!preEtiqueta) {
        r.vERRO = EsteiraErros::ERROR_0004();
        return r;
    }
    // Stored before the line lookup, so a refusal with ERROR_0014 still tells which line the box
    // belongs to.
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
