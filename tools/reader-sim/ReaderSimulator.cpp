/*
 * Frames readings between a start and a stop string and writes them to the link, either at once or
 * one per timer tick. The public setters and sendReading pass their work through onThread, so
 * framing, list and position are touched on one thread and need no lock.
 */
#include "ReaderSimulator.h"

#include "SimulatorLink.h"

#include <QTimer>

ReaderSimulator::ReaderSimulator(QObject *parent)
    : SimulatedDevice(QStringLiteral("reader-sim"), parent)
{
}

ReaderSimulator::~ReaderSimulator()
{
    shutdown();
}

void ReaderSimulator::setFraming(const QByteArray &startString, const QByteArray &stopString)
{
    onThread([&] {
        m_start = startString;
        m_stop = stopString;
    });
}

void ReaderSimulator::sendReading(const QString &reading)
{
    onThread([&] { sendOne(reading); });
}

void ReaderSimulator::setReadings(const QStringList &readings)
{
    onThread([&] {
        m_readings = readings;
        m_position = 0;
    });
}

QString ReaderSimulator::padReading(const QString &text)
{
    // Keeps the right end: a 27-character text loses its first two, while "12345" gets twenty
    // zeros in front.
    if (text.size() >= TamanhoLeitura)
        return text.right(TamanhoLeitura);
    return QString(TamanhoLeitura - text.size(), u'0') + text;
}

bool ReaderSimulator::sendOne(const QString &reading)
{
    const QByteArray frame = m_start + reading.toLatin1() + m_stop;
    if (!m_link->write(frame))
        return false;
    ++m_sent;
    emit readingSent(frame);
    return true;
}

void ReaderSimulator::tick()
{
    if (m_position >= m_readings.size()) {
        m_timer->stop();
        return;
    }
    // Nobody listening yet (a TCP line before its client): try again at the next tick.
    if (!sendOne(m_readings.at(m_position)))
        return;
    if (++m_position >= m_readings.size())
        m_timer->stop();
}
