#pragma once

#include <QHash>
#include <QMutex>
#include <QQueue>
#include <QString>

// The messages a conveyor socket delivered and the reading thread has not taken yet, each
// with the connection it came on, shared by the socket (window's thread) and the reading
// thread. Messages are taken in the order they came, each once: readings that arrive
// together are all handled. Each connection may have LimitePorConexao messages waiting;
// beyond that a message is still kept, marked as refused, so that it gets its refusal row
// and answer; a connection flooding past LimiteRecusadas refused messages loses the rest.
class EsteiraTextoRecebido
{
public:
    static constexpr int LimitePorConexao = 16;
    static constexpr int LimiteRecusadas = 256;

    struct Recebido
    {
        QString texto;
        quint64 origem = 0; // the connection that sent it; 0 when not told
        // Refused on arrival: too many messages of its connection were waiting.
        bool excedente = false;
    };

    enum class Entrada { Aceita, Excedente, Descartada };

    Entrada definir(const QString &texto, quint64 origem = 0);
    // Takes the oldest message; false when none waits.
    bool retirar(Recebido &recebido);
    // The newest message still waiting, empty when none.
    QString ler() const;
    int pendentes() const;
    // Forgets every message waiting.
    void limpar();

private:
    mutable QMutex m_mutex; // guards the members below
    QQueue<Recebido> m_fila;
    QHash<quint64, int> m_aguardando; // per connection: accepted messages waiting
    QHash<quint64, int> m_recusadas;  // per connection: refused messages waiting
};
