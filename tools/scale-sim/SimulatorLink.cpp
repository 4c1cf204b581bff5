/*
 * Carries bytes between the simulator and its peer over either a pseudo-terminal or a loopback TCP
 * server. Opening one kind first calls close(), so the two are never open together, and write()
 * picks its path by whether m_master is a valid descriptor. Input from both ends in the received
 * signal. The optional symbolic link is tracked in m_linkPath and removed again by close().
 */
#include "SimulatorLink.h"

#include <QFile>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <sys/stat.h>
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
        QString why;
        if (!placeLink(m_slavePath, linkPath, &why)) {
            qWarning("%s", qPrintable(why));
            close();
            return QString();
        }
        // Set only once the link is made: after a failed placeLink() the path stays empty, so
        // close() leaves alone whatever stands there.
        m_linkPath = linkPath;
    }
    return m_slavePath;
}

bool SimulatorLink::placeLink(const QString &target, const QString &linkPath, QString *why)
{
    const QByteArray link = QFile::encodeName(linkPath);
    struct stat st {};
    // lstat() looks at the link itself, so an old link whose terminal is gone is still found and
    // replaced.
    if (::lstat(link.constData(), &st) == 0) {
        // Only an old link is ours to replace; a file or anything else at that path is not.
        if (!S_ISLNK(st.st_mode)) {
            *why = QStringLiteral("%1 exists and is no symbolic link: left alone").arg(linkPath);
            return false;
        }
        // ENOENT is accepted because the old link may have vanished since lstat(); the path is
        // then free anyway.
        if (::unlink(link.constData()) != 0 && errno != ENOENT) {
            *why = QStringLiteral("cannot replace the link %1: %2")
                       .arg(linkPath, QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
    } else if (errno != ENOENT) {
        *why = QStringLiteral("cannot use %1: %2")
                   .arg(linkPath, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    // symlink() never overwrites: whatever appeared meanwhile stays and the call fails.
    if (::symlink(QFile::encodeName(target).constData(), link.constData()) != 0) {
        *why = QStringLiteral("cannot make the link %1: %2")
                   .arg(linkPath, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    return true;
}

void SimulatorLink::removeOwnLink()
{
    if (m_linkPath.isEmpty())
        return;
    // Removed only while it is still our link to our terminal.
    const QByteArray link = QFile::encodeName(m_linkPath);
    char target[4096];
    // readlink() adds no terminating zero, so the length has to come from n.
    const ssize_t n = ::readlink(link.constData(), target, sizeof target - 1);
    if (n > 0 && QFile::decodeName(QByteArray(target, int(n))) == m_slavePath)
        ::unlink(link.constData());
    m_linkPath.clear();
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
        // One signal may stand for several waiting connections, so the queue is emptied each time.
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
        // The master is non-blocking: when the peer does not read and the buffer is full, the call
        // returns at once instead of stalling the thread. Anything but the full count is reported
        // as false.
        const ssize_t n = ::write(m_master, bytes.constData(), size_t(bytes.size()));
        return n == bytes.size();
    }
    bool any = false;
    // The |= calls write() for each client even after one has succeeded; || would stop at the
    // first. One client that took the whole frame is enough for true.
    for (QTcpSocket *client : std::as_const(m_clients))
        any |= client->write(bytes) == bytes.size();
    return any;
}

void SimulatorLink::disconnectClients()
{
    // abort() emits disconnected, whose handler removes the client from m_clients. Looping over a
    // copy keeps that from changing the list under the loop.
    const QList<QTcpSocket *> clients = m_clients;
    m_clients.clear();
    for (QTcpSocket *client : clients) {
        client->flush(); // what was sent before the drop still goes out
        client->abort();
        client->deleteLater();
    }
}

// Also called on a link that was never opened, so each step accepts an empty state. The order
// matters: the notifier goes before its descriptor is closed, removeOwnLink() needs m_slavePath
// before it is cleared, and the clients go before the server, which owns their sockets and would
// delete them while m_clients still pointed at them.
void SimulatorLink::close()
{
    delete m_notifier;
    m_notifier = nullptr;
    if (m_master >= 0)
        ::close(m_master);
    if (m_slave >= 0)
        ::close(m_slave);
    m_master = m_slave = -1;
    removeOwnLink();
    m_slavePath.clear();
    disconnectClients();
    delete m_server;
    m_server = nullptr;
    m_tcpPort = 0;
}

void SimulatorLink::readMaster()
{
    char buffer[1024];
    // Takes at most 1024 bytes; if more is waiting, the notifier fires again.
    const ssize_t n = ::read(m_master, buffer, sizeof buffer);
    if (n > 0)
        emit received(QByteArray(buffer, int(n)));
}
