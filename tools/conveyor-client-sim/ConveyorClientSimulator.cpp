/*
 * Plays the client side of a conveyor connection, sending texts to the station and collecting its
 * answers. Public calls hand their work to the simulator's thread through onThread and wait for
 * the result, so the socket, script and line end are touched on that thread alone. Direct sends
 * and the timed script both end in sendOne, which checks the connection and counts what went out.
 * Answers cross threads under a mutex, and the sent count is atomic.
 */
#include "ConveyorClientSimulator.h"

#include <QTcpSocket>
#include <QTimer>

ConveyorClientSimulator::ConveyorClientSimulator(QObject *parent)
    : SimulatedDevice(QStringLiteral("conveyor-client-sim"), parent)
{
}

ConveyorClientSimulator::~ConveyorClientSimulator()
{
    // The socket belongs to the simulator's thread, so it is deleted there, before shutdown.
    onThread([this] {
        delete m_socket;
        m_socket = nullptr;
    });
    shutdown();
}

// The padding only widens, so a longer number shifts the fields after it. leitura(12, 12345, 5,
// 12345) gives "0000000120000012345R1005%12345g": 25 characters, then the grams.
QString ConveyorClientSimulator::leitura(qint64 produto, qint64 preEtiqueta, int pecas,
                                         qint64 gramas)
{
    return QString::number(produto).rightJustified(9, u'0')
           + QString::number(preEtiqueta).rightJustified(10, u'0') + QStringLiteral("R10")
           + QString::number(pecas).rightJustified(2, u'0') + QStringLiteral("%")
           + QString::number(gramas) + QStringLiteral("g");
}

bool ConveyorClientSimulator::connectToStation(const QString &host, quint16 port,
                                               int timeoutMs)
{
    bool ok = false;
    onThread([&] {
        // Each call starts with a new socket, dropping any earlier connection. Answers already
        // collected stay until takeAnswers.
        delete m_socket;
        m_socket = new QTcpSocket;
        QObject::connect(m_socket, &QTcpSocket::readyRead, m_socket, [this] {
            // TCP keeps no message borders, so one answer may arrive in pieces or several
            // together.
            const QByteArray bytes = m_socket->readAll();
            {
                // The lock ends before the signal goes out; a slot called directly may then use
                // answers() without blocking on the same mutex.
                QMutexLocker lock(&m_mutex);
                m_answers += bytes;
            }
            emit answerReceived(bytes);
        });
        // A failed bind leaves ok false and no connection is tried.
        if (!m_localAddress.isEmpty() && !m_socket->bind(QHostAddress(m_localAddress)))
            return;
        m_socket->connectToHost(host, port);
        ok = m_socket->waitForConnected(timeoutMs);
    });
    return ok;
}

void ConveyorClientSimulator::setLocalAddress(const QString &address)
{
    onThread([&] { m_localAddress = address; });
}

void ConveyorClientSimulator::disconnectFromStation()
{
    onThread([this] {
        if (!m_socket)
            return;
        m_socket->disconnectFromHost();
        // The socket may already be closed here; otherwise it gets up to a second to send what is
        // pending and close.
        if (m_socket->state() != QAbstractSocket::UnconnectedState)
            m_socket->waitForDisconnected(1000);
    });
}

bool ConveyorClientSimulator::isConnected()
{
    bool connected = false;
    onThread([&] {
        connected = m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
    });
    return connected;
}

void ConveyorClientSimulator::setLineEnd(const QByteArray &end)
{
    onThread([&] { m_lineEnd = end; });
}

// Must run on the simulator's thread, which both send calls and tick do. Only a write taken in
// full is counted.
bool ConveyorClientSimulator::sendOne(const QByteArray &bytes)
{
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState)
        return false;
    if (m_socket->write(bytes) != bytes.size())
        return false;
    m_socket->flush();
    ++m_sent;
    return true;
}

bool ConveyorClientSimulator::send(const QString &text)
{
    bool ok = false;
    onThread([&] { ok = sendOne(text.toLatin1() + m_lineEnd); });
    return ok;
}

bool ConveyorClientSimulator::sendRaw(const QByteArray &bytes)
{
    bool ok = false;
    onThread([&] { ok = sendOne(bytes); });
    return ok;
}

void ConveyorClientSimulator::setScript(const QStringList &texts)
{
    onThread([&] {
        m_script = texts;
        m_position = 0;
    });
}

QByteArray ConveyorClientSimulator::answers() const
{
    QMutexLocker lock(&m_mutex);
    return m_answers;
}

QByteArray ConveyorClientSimulator::takeAnswers()
{
    QMutexLocker lock(&m_mutex);
    // Reading and clearing under one lock keeps bytes that arrive in between from being lost.
    return std::exchange(m_answers, QByteArray());
}

void ConveyorClientSimulator::tick()
{
    if (m_position >= m_script.size()) {
        m_timer->stop();
        return;
    }
    // The position stays put on failure, so the same text is tried again at the next tick.
    if (!sendOne(m_script.at(m_position).toLatin1() + m_lineEnd))
        return;
    if (++m_position >= m_script.size())
        m_timer->stop();
}
