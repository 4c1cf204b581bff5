#pragma once

#include <QMutex>
#include <QString>

// The last text a conveyor socket delivered, with the connection it came on, shared by the
// socket (window's thread) and the reading thread; each read and write is atomic.
class EsteiraTextoRecebido
{
public:
    struct Recebido
    {
        QString texto;
        quint64 origem = 0; // the connection that sent it; 0 when not told
    };

    void definir(const QString &texto, quint64 origem = 0);
    QString ler() const;
    Recebido lerComOrigem() const;
    void limpar();

private:
    mutable QMutex m_mutex; // guards m_recebido
    Recebido m_recebido;
};
