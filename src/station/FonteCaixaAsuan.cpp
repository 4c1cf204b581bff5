#include "FonteCaixaAsuan.h"

#include "EsteiraMensagens.h"
#include "EsteiraTagLink.h"

#include <QThread>

FonteCaixaAsuan::FonteCaixaAsuan(EsteiraTagLink &link) : m_link(link) {}

QString FonteCaixaAsuan::LerDadosCaixa(TEstadoCaixa &estado)
{
    QString vERRO;
    const QString leitura =
        m_link.LerDadosCaixa(vERRO, FStringAnterior ? *FStringAnterior : QString());
    if (!vERRO.isEmpty())
        estado.vERRO = vERRO;
    if (leitura.isEmpty() && vERRO.isEmpty() && m_link.leituraRepetida()) {
        // The PLC offers the previous box again: it is no new box, but the PLC waits for
        // the handshake; without it the conveyor would stall and this thread would read the
        // same tags flat out.
        m_link.Sincronizar();
        m_link.Aguardando();
        QThread::msleep(100);
    }
    return leitura;
}

// Called on the reading thread, not queued: a restarted thread must not find the flags of a
// box already handled.
void FonteCaixaAsuan::Aguardando()
{
    m_link.Aguardando();
}

void FonteCaixaAsuan::Sincronizar()
{
    m_link.Sincronizar();
}

QString FonteCaixaAsuan::textoAguardando() const
{
    return m_link.ligacaoPerdida() ? EsteiraMensagens::statusSemComunicacaoPLC()
                                   : TextoAguardando();
}
