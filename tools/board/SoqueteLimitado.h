#pragma once

#include <QTcpServer>

class QTcpSocket;

// The listening socket of the board with its limits: so many connections at once (one more is
// closed at once), so many bytes of a request (headers and body), so long a connection may sit
// without finishing a request. Event streams are exempt from the idle time once marked.
class SoqueteLimitado : public QTcpServer
{
    Q_OBJECT
public:
    struct Limites
    {
        int conexoes = 128;
        qint64 bytesPorPedido = 16 * 1024;
        int msOcioso = 10000;
    };

    explicit SoqueteLimitado(const Limites &limites, QObject *parent = nullptr);

    int abertas() const { return m_abertas; }
    // A request was answered: its bytes no longer count, its idle time starts again.
    static void pedidoAtendido(QTcpSocket *socket);
    // The connection carries an event stream from now on.
    static void marcarFluxo(QTcpSocket *socket);

protected:
    void incomingConnection(qintptr descritor) override;

private:
    Limites m_limites;
    int m_abertas = 0;
};
