#include "SimulatorLink.h"

#include <QFile>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>

#include <cerrno>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

SimulatorLink::SimulatorLink(QObject *parent)
    : QObject(parent)
{
}

SimulatorLink::~SimulatorLink()
{
    close();
}

QString SimulatorLink::openPty(const QString &linkPath)
{
    close();
    int master = -1;
    int slave = -1;
    char name[256] = {};
    if (::openpty(&master, &slave, name, nullptr, nullptr) != 0)
        return QString();
    // Raw at once: bytes written before the other side opens must not be cooked or echoed.
    termios tio {};
    if (::tcgetattr(slave, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::tcsetattr(slave, TCSANOW, &tio);
    }
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    ::fcntl(master, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave, F_SETFD, FD_CLOEXEC);
    m_master = master;
    m_slave = slave;
    m_slavePath = QString::fromLocal8Bit(name);
    m_notifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SimulatorLink::readMaster);
    if (!linkPath.isEmpty()) {
        QFile::remove(linkPath);
        if (QFile::link(m_slavePath, linkPath))
            m_linkPath = linkPath;
    }
    return m_slavePath;
}

quint16 SimulatorLink::listenTcp(quint16 port)
{
    close();
    m_server = new QTcpServer(this);
    if (!m_server->listen(QHostAddress::LocalHost, port)) {
        delete m_server;
        m_server = nullptr;
        return 0;
    }
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *client = m_server->nextPendingConnection()) {
            m_clients.append(client);
            connect(client, &QTcpSocket::readyRead, this,
                    [this, client] { emit received(client->readAll()); });
            connect(client, &QTcpSocket::disconnected, this, [this, client] {
                m_clients.removeAll(client);
                client->deleteLater();
            });
            emit clientConnected();
        }
    });
    m_tcpPort = m_server->serverPort();
    return m_tcpPort;
}

bool SimulatorLink::write(const QByteArray &bytes)
{
    if (m_master >= 0) {
        const ssize_t n = ::write(m_master, bytes.constData(), size_t(bytes.size()));
        return n == bytes.size();
    }
    bool any = false;
    for (QTcpSocket *client : std::as_const(m_clients))
        any |= client->write(bytes) == bytes.size();
    return any;
}

void SimulatorLink::disconnectClients()
{
    const QList<QTcpSocket *> clients = m_clients;
    m_clients.clear();
    for (QTcpSocket *client : clients) {
        client->flush(); // what was sent before the drop still goes out
        client->abort();
        client->deleteLater();
    }
}

void SimulatorLink::close()
{
    delete m_notifier;
    m_notifier = nullptr;
    if (m_master >= 0)
        ::close(m_master);
    if (m_slave >= 0)
        ::close(m_slave);
    m_master = m_slave = -1;
    if (!m_linkPath.isEmpty())
        QFile::remove(m_linkPath);
    m_linkPath.clear();
    m_slavePath.clear();
    disconnectClients();
    delete m_server;
    m_server = nullptr;
    m_tcpPort = 0;
}

void SimulatorLink::readMaster()
{
    char buffer[1024];
    const ssize_t n = ::read(m_master, buffer, sizeof buffer);
    if (n > 0)
        emit received(QByteArray(buffer, int(n)));
}
