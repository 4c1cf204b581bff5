#pragma once

#include "EsteiraQuadros.h"

#include <QObject>
#include <QTcpSocket>
#include <QTimer>

class EsteiraTextoRecebido;

// The station's client socket to an "Aplipack" conveyor: each message it receives (trimmed)
// becomes the last client text the reading thread looks at. Socket errors show nothing; a
// dropped connection just leaves the thread waiting. Lives on the window's thread.
class EsteiraClienteAplipack : public QObject
{
    Q_OBJECT
public:
    explicit EsteiraClienteAplipack(EsteiraTextoRecebido *destino, QObject *parent = nullptr);

    // Starts connecting; aguardarConexao waits for it up to ms.
    void conectar(const QString &host, quint16 porta);
    bool aguardarConexao(int ms);
    void desconectar();
    bool ativo() const;
    QString erro() const { return m_socket.errorString(); }
    // How long a fragment without a line end waits before it counts as a whole message.
    void setPausaFimMensagem(int ms) { m_pausa.setInterval(ms); }

signals:
    void mensagemRecebida(const QString &texto);
    void mensagemRecusada(const QString &motivo);

private:
    void ler();
    void entregar(const EsteiraQuadros::Resultado &r);

    EsteiraTextoRecebido *m_destino = nullptr;
    QTcpSocket m_socket;
    EsteiraQuadros m_quadros;
    QTimer m_pausa;
};
