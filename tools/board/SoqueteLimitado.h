#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSslConfiguration>
#include <QTcpServer>

class QTcpSocket;

// The listening socket of the board with its limits: so many connections at once, so many of
// them from one peer address, so many bytes of a request (headers and body), so long a
// connection may sit without finishing a request. Event streams are exempt from the idle time
// once marked. A connection that carried an authorised request keeps its place; when the
// board is full, a new connection takes the place of the oldest one that never did, so a crowd
// without the token cannot shut the signed-in pages out.
class SoqueteLimitado : public QTcpServer
{
    Q_OBJECT
public:
    struct Limites
    {
        int conexoes = 128;
        // Half the board: one machine (or a benchmark's fifty pages) may open many, but never
        // all of them.
        int conexoesPorEndereco = 64;
        qint64 bytesPorPedido = 16 * 1024;
        int msOcioso = 10000;
    };

    explicit SoqueteLimitado(const Limites &limites, QObject *parent = nullptr);

    int abertas() const { return int(m_abertas.size()); }
    // Every connection from now on speaks TLS with this configuration.
    void usarTls(const QSslConfiguration &configuracao) { m_tls = configuracao; m_usaTls = true; }
    bool usaTls() const { return m_usaTls; }
    // A request was answered: its bytes no longer count, its idle time starts again.
    static void pedidoAtendido(QTcpSocket *socket);
    // The connection carries an event stream from now on.
    static void marcarFluxo(QTcpSocket *socket);
    // The connection carried an authorised request: it is never the one that makes room.
    static void marcarAutorizada(QTcpSocket *socket);

protected:
    void incomingConnection(qintptr descritor) override;

private:
    // The socket for an accepted descriptor, a TLS one when asked; null when it cannot be made.
    QTcpSocket *criarSoquete(qintptr descritor);
    bool abrirEspaco();

    QSslConfiguration m_tls;
    bool m_usaTls = false;
    Limites m_limites;
    QList<QPointer<QTcpSocket>> m_abertas; // oldest first
    QHash<QString, int> m_porEndereco;
};
