/*
 * Splits a byte stream into messages, collecting bytes in one buffer across calls. The owner feeds
 * received bytes to receber, calls pausa when the line goes quiet and esvaziar when the connection
 * ends; each returns the messages and refusals that step produced. Closing a message, refusing a
 * fragment and passing the size limit all empty the buffer, so the next byte starts a new fragment
 * and its clock.
 */
#include "EsteiraQuadros.h"

namespace {

bool ehFimDeLinha(char c)
{
    return c == '\r' || c == '\n';
}

bool ehControle(uchar c)
{
    // Tab is let through as ordinary spacing, and bytes from 128 up pass as Latin-1 letters.
    return (c < 32 && c != '\t') || c == 127;
}

} // namespace

EsteiraQuadros::EsteiraQuadros(std::function<bool(const QString &)> completa)
    : m_completa(std::move(completa))
{
}

// Ends the current message. A blank buffer yields nothing, which is why CR LF gives one message:
// CR closes it and LF finds the buffer empty. One control byte refuses the whole message.
void EsteiraQuadros::fechar(Resultado &r)
{
    const QByteArray mensagem = m_buffer;
    m_buffer.clear();
    // The oversized message was already reported when the limit was passed, so its end only
    // switches dropping off.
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

bool EsteiraQuadros::fragmentoCompleto() const
{
    return !m_completa || m_completa(QString::fromLatin1(m_buffer).trimmed());
}

void EsteiraQuadros::recusarFragmento(Resultado &r)
{
    // The excerpt stops at 64 bytes to keep the monitor line short, and goes in last so that a
    // "%1" inside it is not taken for a place marker.
    if (!m_buffer.trimmed().isEmpty())
        r.recusas << QStringLiteral("Mensagem recusada: fragmento sem fim de linha (%1 bytes): %2")
                         .arg(m_buffer.size())
                         .arg(QString::fromLatin1(m_buffer.left(64)));
    m_buffer.clear();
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
        // 1024 bytes still fit; the next one that is not a line end refuses them all and starts
        // the dropping.
        if (m_buffer.size() >= TamanhoMaximo) {
            r.recusas << QStringLiteral("Mensagem recusada: mais de %1 bytes sem fim de linha")
                             .arg(TamanhoMaximo);
            m_buffer.clear();
            m_descartando = true;
            continue;
        }
        // The clock starts at the first byte and is not restarted by later ones, so a conveyor
        // trickling bytes cannot extend the wait.
        if (m_buffer.isEmpty())
            m_inicioFragmento.start();
        m_buffer.append(c);
    }
    return r;
}

EsteiraQuadros::Resultado EsteiraQuadros::pausa()
{
    Resultado r;
    // A pause ends a dropped message as a line end would.
    if (m_descartando || fragmentoCompleto()) {
        fechar(r);
        return r;
    }
    if (m_inicioFragmento.isValid() && m_inicioFragmento.elapsed() >= LimiteFragmentoMs)
        recusarFragmento(r);
    return r;
}

EsteiraQuadros::Resultado EsteiraQuadros::esvaziar()
{
    Resultado r;
    if (m_descartando || fragmentoCompleto())
        fechar(r);
    else
        recusarFragmento(r);
    return r;
}
