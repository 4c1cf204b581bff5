#include "SoqueteLimitado.h"

#include <QTcpSocket>
#include <QTimer>

namespace {

const char *const kRecebidos = "torvaRecebidos";
const char *const kFluxo = "torvaFluxo";

QTimer *relogioDe(QTcpSocket *socket)
{
    return socket->findChild<QTimer *>(QStringLiteral("ocioso"), Qt::FindDirectChildrenOnly);
}

} // namespace

SoqueteLimitado::SoqueteLimitado(const Limites &limites, QObject *parent)
    : QTcpServer(parent), m_limites(limites)
{
    setMaxPendingConnections(m_limites.conexoes);
}

void SoqueteLimitado::pedidoAtendido(QTcpSocket *socket)
{
    socket->setProperty(kRecebidos, 0);
    if (QTimer *t = relogioDe(socket); t && !socket->property(kFluxo).toBool())
        t->start();
}

void SoqueteLimitado::marcarFluxo(QTcpSocket *socket)
{
    socket->setProperty(kFluxo, true);
    if (QTimer *t = relogioDe(socket))
        t->stop();
}

void SoqueteLimitado::incomingConnection(qintptr descritor)
{
    auto *socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descritor)) {
        delete socket;
        return;
    }
    if (m_abertas >= m_limites.conexoes) {
        // Full: closed before a byte is read, so a flood costs nothing but the accept.
        socket->abort();
        socket->deleteLater();
        return;
    }
    ++m_abertas;
    // Bound to the timer, not the socket: the HTTP server drops every connection of a socket
    // whose request it cannot parse, and the count must still come down.
    auto *relogio = new QTimer(socket);
    connect(relogio, &QObject::destroyed, this, [this] { --m_abertas; });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    relogio->setObjectName(QStringLiteral("ocioso"));
    relogio->setSingleShot(true);
    relogio->setInterval(m_limites.msOcioso);
    connect(relogio, &QTimer::timeout, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    relogio->start();

    // Never more buffered than a request may hold, whoever reads it (or stops reading).
    const qint64 limite = m_limites.bytesPorPedido;
    socket->setReadBufferSize(limite + 1);
    // Connected before the HTTP server's own handler, so it sees each chunk before it is read.
    connect(socket, &QTcpSocket::readyRead, socket, [socket, limite] {
        const qint64 recebidos = socket->property(kRecebidos).toLongLong()
                                 + socket->bytesAvailable();
        socket->setProperty(kRecebidos, recebidos);
        if (recebidos > limite) {
            socket->abort();
            socket->deleteLater();
        }
    });
    addPendingConnection(socket);
}
