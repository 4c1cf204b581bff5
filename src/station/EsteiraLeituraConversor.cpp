/*
 * Takes the next message a Torfresma or WR conveyor sent and sorts it into a new reading, a
 * repeated one, an error word or a refusal. The caller supplies the previous reading, and the
 * result keeps the sending connection so that the answer can find its way back. Unlike the
 * Aplipack reader, a repeat is returned and not skipped, because the conveyor is still owed an
 * answer.
 */
#include "EsteiraLeituraConversor.h"

#include "EsteiraErros.h"
#include "EsteiraMensagens.h"
#include "EsteiraTextoRecebido.h"

#include <QThread>

EsteiraLeituraConversor::EsteiraLeituraConversor(const QString &fornecedor,
                                                 EsteiraTextoRecebido *recebidos,
                                                 std::function<void(const QString &)> monitor)
    : m_fornecedor(fornecedor)
    , m_recebidos(recebidos)
    , m_monitor(std::move(monitor))
{
}

EsteiraLeituraConversor::Leitura
EsteiraLeituraConversor::LerDadosCaixa(const QString &FStringAnterior,
                                       const std::function<bool()> &parar, int intervaloMs)
{
    Leitura r;
    EsteiraTextoRecebido::Recebido recebido;
    for (;;) {
        if (parar && parar())
            return r;
        if (m_recebidos->retirar(recebido) && !recebido.texto.trimmed().isEmpty())
            break;
        QThread::msleep(ulong(qMax(1, intervaloMs)));
    }
    const QString texto = recebido.texto.trimmed();
    r.origem = recebido.origem;
    r.texto = texto;
    vControleValor = texto;
    // Tested before the error words, so an "ERRO1" that arrived over the queue limit is reported
    // as ERROR_0029, not ERROR_0024.
    if (recebido.excedente) {
        r.leitura = texto;
        r.vERRO = EsteiraErros::ERROR_0029();
        return r;
    }
    const QString erro = EsteiraMensagens::erroConversor(m_fornecedor, texto);
    if (!erro.isEmpty()) {
        // Each error word is a box of its own, however often it comes.
        vControleValor.clear();
        r.leitura = texto;
        r.vERRO = erro;
        return r;
    }
    // On a repeat leitura stays empty and repetida is set, which tells it apart from the empty
    // result of a stop, where texto is empty too.
    if (texto != FStringAnterior)
        r.leitura = texto;
    else
        r.repetida = true;
    if (m_monitor) {
        m_monitor(QStringLiteral("FStringAnterior   = ") + FStringAnterior);
        m_monitor(QStringLiteral("String Lida Atual = ") + texto);
    }
    return r;
}
