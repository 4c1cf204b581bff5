#include "EsteiraLeituraConversor.h"

#include "EsteiraMensagens.h"
#include "EsteiraTextoRecebido.h"

#include <QThread>

EsteiraLeituraConversor::EsteiraLeituraConversor(const QString &fornecedor,
                                                 EsteiraTextoRecebido *ultimoTexto,
                                                 std::function<void(const QString &)> monitor)
    : m_fornecedor(fornecedor)
    , m_ultimoTexto(ultimoTexto)
    , m_monitor(std::move(monitor))
{
}

EsteiraLeituraConversor::Leitura
EsteiraLeituraConversor::LerDadosCaixa(const QString &FStringAnterior,
                                       const std::function<bool()> &parar, int intervaloMs)
{
    Leitura r;
    QString texto;
    for (;;) {
        if (parar && parar())
            return r;
        const EsteiraTextoRecebido::Recebido recebido = m_ultimoTexto->lerComOrigem();
        texto = recebido.texto.trimmed();
        r.origem = recebido.origem;
        if (!texto.isEmpty()) {
            const QString erro = EsteiraMensagens::erroConversor(m_fornecedor, texto);
            if (!erro.isEmpty()) {
                vControleValor.clear();
                m_ultimoTexto->limpar();
                r.leitura = texto;
                r.vERRO = erro;
                return r;
            }
            if (texto != vControleValor)
                break;
        }
        QThread::msleep(ulong(qMax(1, intervaloMs)));
    }
    if (texto != FStringAnterior)
        r.leitura = texto;
    vControleValor = texto;
    if (m_monitor) {
        m_monitor(QStringLiteral("FStringAnterior   = ") + FStringAnterior);
        m_monitor(QStringLiteral("String Lida Atual = ") + texto);
    }
    return r;
}
