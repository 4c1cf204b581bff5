#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Cuts what a conveyor sends into messages: a message ends at CR or LF, or when the
// conveyor pauses after a fragment (the caller's timer calls esvaziar()). Refused, with a
// reason for the monitor: a message with control or binary bytes, and one that grows past
// TamanhoMaximo without an end (dropped up to the next line end). Bytes are 8-bit text.
class EsteiraQuadros
{
public:
    static constexpr int TamanhoMaximo = 1024;

    struct Resultado
    {
        QStringList mensagens;
        QStringList recusas;
    };

    Resultado receber(const QByteArray &bytes);
    // The fragment held so far, as a message of its own.
    Resultado esvaziar();
    bool pendente() const { return !m_buffer.isEmpty(); }

private:
    void fechar(Resultado &r);

    QByteArray m_buffer;
    bool m_descartando = false; // past the limit: drop up to the next line end
};
