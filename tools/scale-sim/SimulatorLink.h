#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

class QSocketNotifier;
class QTcpServer;
class QTcpSocket;

// The simulated device's end of a line: the master side of a pseudo-terminal (the program
// under test opens the slave like a serial port), or a TCP server on loopback that sends to
// every connected client. Lives on the simulator's thread.
class SimulatorLink : public QObject
{
    Q_OBJECT
public:
    explicit SimulatorLink(QObject *parent = nullptr);
    ~SimulatorLink() override;

    // Makes a pseudo-terminal pair in raw mode; returns the slave's path (empty on failure).
    // With linkPath, a symbolic link of that name points at the slave as well. Only nothing
    // or an old symbolic link may stand at linkPath: anything else is left alone and the
    // line is not opened.
    QString openPty(const QString &linkPath = QString());

    // Makes linkPath a symbolic link to target, replacing an old link only; false with the
    // reason in why when something else stands there or the link cannot be made.
    static bool placeLink(const QString &target, const QString &linkPath, QString *why);
    // Listens on 127.0.0.1; port 0 picks a free one. Returns the port, 0 on failure.
    quint16 listenTcp(quint16 port = 0);

    // Bytes out to the peer: all of them or none (a full pty or no client drops them).
    bool write(const QByteArray &bytes);
    void disconnectClients();
    int clientCount() const { return int(m_clients.size()); }
    void close();

    QString slavePath() const { return m_slavePath; }
    quint16 tcpPort() const { return m_tcpPort; }

signals:
    // What the peer sent (a read command, a reader's feedback).
    void received(const QByteArray &bytes);
    void clientConnected();

private:
    void readMaster();
    void removeOwnLink();

    int m_master = -1;
    int m_slave = -1; // held open so the line stays up while the program under test reopens it
    QString m_slavePath;
    QString m_linkPath;
    QSocketNotifier *m_notifier = nullptr;
    QTcpServer *m_server = nullptr;
    QList<QTcpSocket *> m_clients;
    quint16 m_tcpPort = 0;
};
