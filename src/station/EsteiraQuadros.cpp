#include "EsteiraQuadros.h"

namespace {

bool ehFimDeLinha(char c)
{
    return c == '\r' || c == '\n';
}

bool ehControle(uchar c)
{
    return (c < 32 && c != '\t') || c == 127;
}

} // namespace

void EsteiraQuadros::fechar(Resultado &r)
{
    const QByteArray mensagem = m_buffer;
    m_buffer.clear();
    if (m_descartando) {
        m_descartando = false;
        return;
    }
    if (mensagem.trimmed().isEmpty())
        return;
    for (const char c : mensagem) {
        if (ehControle(uchar(c))) {
            r.recusas << QStringLiteral("Mensagem recusada: bytes de controle ou binários (%1 "
                                        "bytes)")
                             .arg(mensagem.size());
            return;
        }
    }
    r.mensagens << QString::fromLatin1(mensagem);
}

EsteiraQuadros::Resultado EsteiraQuadros::receber(const QByteArray &bytes)
{
    Resultado r;
    for (const char c : bytes) {
        if (ehFimDeLinha(c)) {
            fechar(r);
            continue;
        }
        if (m_descartando)
            continue;
        if (m_buffer.size() >= TamanhoMaximo) {
            r.recusas << QStringLiteral("Mensagem recusada: mais de %1 bytes sem fim de linha")
                             .arg(TamanhoMaximo);
            m_buffer.clear();
            m_descartando = true;
            continue;
        }
        m_buffer.append(c);
    }
    return r;
}

EsteiraQuadros::Resultado EsteiraQuadros::esvaziar()
{
    // A pause ends a dropped message as a line end would.
    Resultado r;
    fechar(r);
    return r;
}
