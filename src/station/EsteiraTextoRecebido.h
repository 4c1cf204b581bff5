#pragma once

#include <QMutex>
#include <QString>

// The last text a conveyor socket delivered, shared by the socket (window's thread) and the
// reading thread; each read and write is atomic.
class EsteiraTextoRecebido
{
public:
    void definir(const QString &texto);
    QString ler() const;
    void limpar();

private:
    mutable QMutex m_mutex; // guards m_texto
    QString m_texto;
};
