#include "SoqueteLimitado.h"

#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

namespace {

const char *const kRecebidos = "torvaRecebidos";
const char *const kFluxo = "torvaFluxo";
const char *const kAutorizada = "torvaAutorizada";

QTimer *relogioDe(QTcpSocket *socket)
{
    return socket->findChild<QTimer *>(QStringLiteral("ocioso"), Qt::FindDirectChildrenOnly);
}

void fechar(QTcpSocket *socket)
{
    socket->abort();
    socket->deleteLater();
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

void SoqueteLimitado::marcarAutorizada(QTcpSocket *socket)
{
    socket->setProperty(kAutorizada, true);
}

QTcpSocket *SoqueteLimitado::criarSoquete(qintptr descritor)
{
    if (m_usaTls) {
        // The HTTP server reads and writes it as any socket: the bytes it sees are the plain
        // ones, after the handshake.
        auto *socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descritor)) {
            delete socket;
            return nullptr;
        }
        socket->setSslConfiguration(m_tls);
        // A client that cannot agree is dropped; the idle time bounds a slow handshake.
        connect(socket, &QSslSocket::sslErrors, socket, [socket] { fechar(socket); });
        connect(socket, &QSslSocket::errorOccurred, socket, [socket] {
            if (!socket->isEncrypted())
                fechar(socket);
        });
        socket->startServerEncryption();
        return socket;
    }
    auto *socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descritor)) {
        delete socket;
        return nullptr;
    }
    return socket;
}

bool SoqueteLimitado::abrirEspaco()
{
    m_abertas.removeAll(QPointer<QTcpSocket>());
    if (m_abertas.size() < m_limites.conexoes)
        return true;
    for (qsizetype i = 0; i < m_abertas.size(); ++i) {
        QTcpSocket *velha = m_abertas.at(i);
        if (!velha->property(kAutorizada).toBool()) {
            // Its timer goes with it and brings the peer's count down.
            m_abertas.removeAt(i);
            fechar(velha);
            return true;
        }
    }
    return false;
}

void SoqueteLimitado::incomingConnection(qintptr descritor)
{
    QTcpSocket *socket = criarSoquete(descritor);
    if (!socket)
        return;
    const QString endereco = socket->peerAddress().toString();
    // Full, or this peer holds its share: closed before a byte is read, so a flood costs
    // nothing but the accept.
    if (m_porEndereco.value(endereco) >= m_limites.conexoesPorEndereco || !abrirEspaco()) {
        fechar(socket);
        return;
    }
    m_abertas.append(socket);
    ++m_porEndereco[endereco];
    // Bound to the timer, not the socket: the HTTP server drops every connection of a socket
    // whose request it cannot parse, and the counts must still come down.
    auto *relogio = new QTimer(socket);
    connect(relogio, &QObject::destroyed, this, [this, endereco] {
        if (--m_porEndereco[endereco] <= 0)
            m_porEndereco.remove(endereco);
    });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    relogio->setObjectName(QStringLiteral("ocioso"));
    relogio->setSingleShot(true);
    relogio->setInterval(m_limites.msOcioso);
    connect(relogio, &QTimer::timeout, socket, [socket] { fechar(socket); });
    relogio->start();

    // Never more buffered than a request may hold, whoever reads it (or stops reading).
    const qint64 limite = m_limites.bytesPorPedido;
    socket->setReadBufferSize(limite + 1);
    // Connected before the HTTP server's own handler, so it sees each chunk before it is read.
    connect(socket, &QTcpSocket::readyRead, socket, [socket, limite] {
        const qint64 recebidos = socket->property(kRecebidos).toLongLong()
                                 + socket->bytesAvailable();
        socket->setProperty(kRecebidos, recebidos);
        if (recebidos > limite)
            fechar(socket);
    });
    addPendingConnection(socket);
}
