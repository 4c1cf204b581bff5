/*
 * Closes, configures and opens serial ports and sockets for the station's scale and code reader.
 * Both connect routines first close the device, then take the line settings from the station's
 * parameters or from the stored file, and probe the port name before opening it. A network scale
 * takes two calls: ConectarBalanca starts the connection and leaves its address on the socket, and
 * AguardarConexaoBalanca waits for the result. LerPortaSerial stands apart and listens briefly on
 * a named port.
 */
#include "PortRoutines.h"

#include "DataPacket.h"
#include "DeviceWarnings.h"
#include "PastaTemporaria.h"
#include "PortNameMap.h"
#include "SerialPortListening.h"
#include "SerialPortSettings.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSerialPort>
#include <QSignalBlocker>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <functional>

#include <fcntl.h>
#include <unistd.h>

namespace {

const QString portSettingsFileName = QStringLiteral("PORT.INI");
// These dynamic properties carry the target address on the socket itself from ConectarBalanca to
// AguardarConexaoBalanca.
const char *const hostProperty = "torvaHost";
const char *const portProperty = "torvaPort";

SerialLineSettings scaleLine(const TParametrizacaoPeriferico &p)
{
    return {p.BitsSegundos, p.BitsDados, p.BitsParada, p.Paridade, p.ControleFluxo};
}

SerialLineSettings readerLine(const TParametrizacaoPeriferico &p)
{
    return {p.BitsSegundosLeitor, p.BitsDadosLeitor, p.BitsParadaLeitor, p.ParidadeLeitor,
            p.ControleFluxoLeitor};
}

// Waits while the event loop keeps running, so a connection in progress can complete.
void waitProcessingEvents(int ms, const std::function<bool()> &done)
{
    // Slots and timers run during this wait, so the caller's state can change before it returns.
    // The wait ends early once the condition holds.
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired() && !done()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    QCoreApplication::processEvents();
}

bool openAndClear(QSerialPort &port)
{
    if (!port.open(QIODevice::ReadWrite))
        return false;
    // The flush needs an open port. It drops input that was already queued, so reading does not
    // begin in the middle of an old frame.
    keepSerialPortListening(port);
    port.clear(QSerialPort::AllDirections);
    return true;
}

} // namespace

void GravarConfiguracaoPorta(QObject *device, const QString &pasta, const QString &arquivo)
{
    // Sockets, servers and null fail the cast and are left alone, so any device may be passed.
    auto *port = qobject_cast<QSerialPort *>(device);
    if (!port)
        return;
    try {
        const QString folder = pasta.trimmed().isEmpty() ? PastaTemporaria() : pasta.trimmed();
        storePortSettings(*port, QDir(folder).filePath(arquivo));
    } catch (...) {
        // The settings file is a convenience for the next start; closing goes on without it.
    }
}

void DesconectarDispositivo(QObject *device)
{
    if (auto *port = qobject_cast<QSerialPort *>(device)) {
        // A port that is already closed leaves the settings file untouched, so a repeated call
        // does not overwrite it.
        if (!port->isOpen())
            return;
        GravarConfiguracaoPorta(port, QString(), portSettingsFileName);
        port->clear(QSerialPort::AllDirections);
        port->close();
        return;
    }
    if (auto *socket = qobject_cast<QTcpSocket *>(device)) {
        if (socket->state() != QAbstractSocket::UnconnectedState) {
            socket->abort();
            socket->close();
        }
        return;
    }
    if (auto *server = qobject_cast<QTcpServer *>(device)) {
        if (!server->isListening())
            return;
        // Closing a server only stops it listening; accepted connections live on. They are
        // children of the server by default, which is how they are found and dropped here.
        const QList<QTcpSocket *> clients = server->findChildren<QTcpSocket *>();
        for (QTcpSocket *client : clients)
            client->abort();
        server->close();
    }
}

bool PortaSerialExiste(const QString &nomePorta)
{
    if (nomePorta.trimmed().isEmpty())
        return false;
    // The port must be closed in this program too: Qt opens serial ports exclusively, so this
    // probe would normally fail on one that is in use.
    const QByteArray path = QFile::encodeName(PortNameMap::devicePath(nomePorta.trimmed()));
    // Opening never creates anything; only a terminal device counts as a serial port.
    const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    // A regular file or a pipe can also be opened, so the terminal test is what decides. The
    // descriptor is released before the answer, leaving the port free for the real open.
    const bool terminal = ::isatty(fd) == 1;
    ::close(fd);
    return terminal;
}

bool ConectarBalanca(QObject *device, const TParametrizacaoPeriferico &p)
{
    // Closing comes first because the probe further down needs a free port and a new port name
    // needs a closed one.
    DesconectarDispositivo(device);

    if (auto *port = qobject_cast<QSerialPort *>(device)) {
        if (p.Parametrizado) {
            setPortByName(*port, p.PortaComunicacao);
            applySerialSettings(*port, scaleLine(p), scaleBaudRates());
        } else {
            loadPortSettings(*port, defaultPortSettingsFile());
        }
        if (p.PortaComunicacao.isEmpty())
            return false;
        try {
            if (PortaSerialExiste(p.PortaComunicacao))
                return openAndClear(*port);
            DeviceWarnings::mostrar(DeviceWarnings::portaInexistente(p.PortaComunicacao));
        } catch (...) {
        }
        return false;
    }

    if (auto *socket = qobject_cast<QTcpSocket *>(device)) {
        socket->abort();
        socket->close();
        // This pause blocks the calling thread, event loop included, for a quarter of a second
        // before the new attempt.
        QThread::msleep(250);
        // Kept for the warning of AguardarConexaoBalanca: a failed socket forgets its peer.
        socket->setProperty(hostProperty, p.balancaIP);
        socket->setProperty(portProperty, int(p.balancaIpPorta));
        socket->connectToHost(p.balancaIP, p.balancaIpPorta);
        // connectToHost returns before the connection is made, so this catches just an immediate
        // failure. UnknownSocketError is the value a socket holds before any error has occurred. A
        // refusal that comes later is seen by AguardarConexaoBalanca.
        if (socket->state() == QAbstractSocket::UnconnectedState
            && socket->error() != QAbstractSocket::UnknownSocketError) {
            DeviceWarnings::mostrar(DeviceWarnings::falhaAberturaRede(
                p.balancaIP, p.balancaIpPorta, socket->errorString()));
        }
        return false;
    }

    DeviceWarnings::mostrar(DeviceWarnings::dispositivoDesconhecido());
    return false;
}

bool ConectarLeitor(QObject *device, DataPacket *packet, TParametrizacaoPeriferico &p)
{
    DesconectarDispositivo(device);
    auto *port = qobject_cast<QSerialPort *>(device);
    if (!port) {
        DeviceWarnings::mostrar(DeviceWarnings::dispositivoDesconhecido());
        return false;
    }

    if (!p.Parametrizado) {
        loadPortSettings(*port, defaultPortSettingsFile());
        // The name has to be written back before the probe below, which reads it from the
        // parameters.
        p.PortaComunicacaoLeitor = portNameOf(*port);
    }
    if (!PortaSerialExiste(p.PortaComunicacaoLeitor)) {
        DeviceWarnings::mostrar(DeviceWarnings::portaInexistente(p.PortaComunicacaoLeitor));
        return false;
    }
    // An unconfigured station already has its line settings from the stored file and keeps them.
    if (p.Parametrizado) {
        setPortByName(*port, p.PortaComunicacaoLeitor);
        applySerialSettings(*port, readerLine(p), readerBaudRates());
    }

    try {
        if (packet) {
            // The splitter is bound before the port opens, so the first bytes to arrive find it
            // connected.
            packet->setComPort(port);
            packet->setStartString(p.StringInicioLeitor);
            packet->setStopString(p.StringFimLeitor);
        }
        return openAndClear(*port);
    } catch (...) {
        return false;
    }
}

bool AguardarConexaoBalanca(QTcpSocket *socket)
{
    if (!socket)
        return false;
    const auto connected = [socket] {
        return socket->state() == QAbstractSocket::ConnectedState;
    };
    // Two waits of 300 ms give the connection about 600 ms in all. Once it is up, the second wait
    // does little more than one pass over pending events.
    waitProcessingEvents(300, connected);
    waitProcessingEvents(300, connected);
    if (connected())
        return true;
    QString endereco = socket->peerName();
    int porta = socket->peerPort();
    // The socket's own peer data comes first; the properties stand in when it is empty or the port
    // is 0.
    if (endereco.isEmpty())
        endereco = socket->property(hostProperty).toString();
    if (porta == 0)
        porta = socket->property(portProperty).toInt();
    DeviceWarnings::mostrar(DeviceWarnings::portaInexistente(
        endereco + QLatin1Char(':') + QString::number(porta)));
    return false;
}

QString LerPortaSerial(QSerialPort *port, const QString &nomePorta)
{
    if (!port)
        return QString();
    // The probe's bytes are not packets: keep them from the port's packet splitter.
    const QSignalBlocker quiet(port);
    // A port cannot be renamed while it is open.
    port->close();
    setPortByName(*port, nomePorta);
    if (!port->open(QIODevice::ReadWrite))
        return QString();
    QByteArray data;
    // The loop makes at most 31 tries of 4 ms, 124 ms in all, and stops at the first bytes. At
    // most 1024 bytes are taken, so the result may be just part of a frame.
    for (int i = 0; i < 31 && data.isEmpty(); ++i) {
        port->waitForReadyRead(4);
        data = port->read(1024);
    }
    return QString::fromLatin1(data);
}
