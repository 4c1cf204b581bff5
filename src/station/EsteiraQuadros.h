#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <functional>

// Cuts what a conveyor sends into messages: a message ends at CR or LF, or when the
// conveyor pauses after a fragment that is whole by its format (the caller's timer calls
// pausa()). A fragment that is not whole waits for its rest up to LimiteFragmentoMs and is
// then refused, never taken for a message: a reading whose last characters come late must
// not be handled without them. Refused too, with a reason for the monitor: a message with
// control or binary bytes, and one that grows past TamanhoMaximo without an end (dropped up
// to the next line end). Bytes are 8-bit text.
class EsteiraQuadros
{
public:
    static constexpr int TamanhoMaximo = 1024;
    static constexpr int LimiteFragmentoMs = 2000;

    struct Resultado
    {
        QStringList mensagens;
        QStringList recusas;
    };

    // completa: whether a fragment is a whole message by its format; without it every
    // fragment is whole once the conveyor pauses.
    explicit EsteiraQuadros(std::function<bool(const QString &)> completa = {});

    Resultado receber(const QByteArray &bytes);
    // The conveyor paused: a whole fragment becomes a message; one that is not whole keeps
    // waiting, or is refused once it has waited LimiteFragmentoMs.
    Resultado pausa();
    // The connection ended: a whole fragment becomes a message, any other is refused.
    Resultado esvaziar();
    bool pendente() const { return !m_buffer.isEmpty(); }

private:
    void fechar(Resultado &r);
    bool fragmentoCompleto() const;
    void recusarFragmento(Resultado &r);

    std::function<bool(const QString &)> m_completa;
    QByteArray m_buffer;
    QElapsedTimer m_inicioFragmento; // since the fragment's first byte
    bool m_descartando = false; // past the limit: drop up to the next line end
};
