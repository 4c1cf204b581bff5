/*
 * Builds the conveyor's text messages and sends them through the link, on demand or one a tick.
 * Public calls that touch the queue, the line end or the link pass through onThread(), so that
 * state stays on the simulator's thread. Both ways of sending meet in sendOne(), which counts and
 * announces each message.
 */
#include "AplipackSimulator.h"

#include "SimulatorLink.h"

#include <QTimer>
#include <stdexcept>

AplipackSimulator::AplipackSimulator(QObject *parent)
    : SimulatedDevice(QStringLiteral("aplipack-sim"), parent)
{
}

// Shuts down here because in the base destructor the message queue and the tick() override would
// already be gone.
AplipackSimulator::~AplipackSimulator()
{
    shutdown();
}

QString AplipackSimulator::mensagem(const QString &codigoAlfanumerico, int produto, int pecas,
                                    double pesoKg)
{
    // Zeros fill the left side up to five characters: 5.5 becomes "5.50" and then "05.50".
    const QString peso = QString::number(pesoKg, 'f', 2).rightJustified(5, u'0').left(5);
    return QStringLiteral("AP") + codigoAlfanumerico.leftJustified(7, u' ', true)
           + QStringLiteral(";") + QString::number(produto).rightJustified(6, u'0')
           + QString::number(pecas).rightJustified(3, u'0') + QStringLiteral(";") + peso;
}

QString AplipackSimulator::naoLido()
{
    return QStringLiteral("APNO LEIDO;000000000;00.00");
}

QString AplipackSimulator::parseEntry(const QString &entry)
{
    // Tested first, so raw text may contain colons without being split into fields.
    if (entry.startsWith(u'='))
        return entry.mid(1);
    if (entry.trimmed() == QStringLiteral("NO LEIDO"))
        return naoLido();
    const QStringList parts = entry.split(u':');
    bool ok1 = false, ok2 = false, ok3 = false;
    if (parts.size() == 4) {
        const int produto = parts[1].toInt(&ok1);
        const int pecas = parts[2].toInt(&ok2);
        const double peso = parts[3].toDouble(&ok3);
        if (ok1 && ok2 && ok3)
            return mensagem(parts[0], produto, pecas, peso);
    }
    throw std::invalid_argument("bad message entry: " + entry.toStdString());
}

void AplipackSimulator::setLineEnd(const QByteArray &end)
{
    onThread([&] { m_lineEnd = end; });
}

bool AplipackSimulator::sendOne(const QByteArray &bytes)
{
    if (!m_link->write(bytes))
        return false;
    ++m_sent;
    emit messageSent(bytes);
    return true;
}

bool AplipackSimulator::sendMessage(const QString &text)
{
    bool sent = false;
    // The result comes back through a captured local, which relies on onThread() returning only
    // after the lambda has run.
    onThread([&] { sent = sendOne(text.toLatin1() + m_lineEnd); });
    return sent;
}

bool AplipackSimulator::sendRaw(const QByteArray &bytes)
{
    bool sent = false;
    onThread([&] { sent = sendOne(bytes); });
    return sent;
}

void AplipackSimulator::setMessages(const QStringList &messages)
{
    // List and position change in one step, so no tick can use an old position with a new list.
    onThread([&] {
        m_messages = messages;
        m_position = 0;
    });
}

void AplipackSimulator::disconnectClients()
{
    onThread([this] { m_link->disconnectClients(); });
}

int AplipackSimulator::clientCount()
{
    int n = 0;
    onThread([&] { n = m_link->clientCount(); });
    return n;
}

void AplipackSimulator::tick()
{
    if (m_position >= m_messages.size()) {
        m_timer->stop();
        return;
    }
    // No station connected yet: try again at the next tick.
    if (!sendOne(m_messages.at(m_position).toLatin1() + m_lineEnd))
        return;
    // The position moves on only after a successful send, so a refused message stays next in turn.
    if (++m_position >= m_messages.size())
        m_timer->stop();
}
