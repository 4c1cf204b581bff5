#include "FonteCaixaAsuan.h"

#include "EsteiraTagLink.h"

FonteCaixaAsuan::FonteCaixaAsuan(EsteiraTagLink &link) : m_link(link) {}

QString FonteCaixaAsuan::LerDadosCaixa(TEstadoCaixa &estado)
{
    QString vERRO;
    const QString leitura =
        m_link.LerDadosCaixa(vERRO, FStringAnterior ? *FStringAnterior : QString());
    if (!vERRO.isEmpty())
        estado.vERRO = vERRO;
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
