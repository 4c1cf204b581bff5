/*
 * Plays a script of readings over the line, one per tick, framing weights by the current layout.
 * The setters and senders hand their work to the device's thread, where tick() also runs, so the
 * script, position and sequence need no lock. Only the frame counter is atomic, because it is read
 * directly from other threads.
 */
#include "ScaleSimulator.h"

#include "SimulatorLink.h"

#include <QTimer>
#include <cmath>

ScaleSimulator::ScaleSimulator(QObject *parent)
    : SimulatedDevice(QStringLiteral("scale-sim"), parent)
{
}

ScaleSimulator::~ScaleSimulator()
{
    // Must run here, while tick() and the members it uses still exist; the base destructor would
    // be too late.
    shutdown();
}

void ScaleSimulator::setLayout(const ScaleFrameLayout &layout)
{
    onThread([&] { m_layout = layout; });
}

void ScaleSimulator::setScript(const ScaleScript &script)
{
    onThread([&] {
        m_script = script;
        m_position = 0;
    });
}

void ScaleSimulator::sendFrame()
{
    onThread([this] { tick(); });
}

void ScaleSimulator::sendRaw(const QByteArray &bytes)
{
    onThread([&] {
        if (m_link->write(bytes)) {
            ++m_framesSent;
            emit frameSent(bytes);
        }
    });
}

int ScaleSimulator::clientCount() const
{
    int n = 0;
    const_cast<ScaleSimulator *>(this)->onThread([&] { n = m_link->clientCount(); });
    return n;
}

void ScaleSimulator::tick()
{
    const auto &readings = m_script.readings;
    if (readings.isEmpty())
        return;
    if (m_position >= readings.size()) {
        if (!m_script.repeatLast)
            return;
        // Steps back to the last entry, so that it is sent again on each tick. If that entry is a
        // disconnect, the clients are dropped each time.
        m_position = int(readings.size()) - 1;
    }
    const ScaleReading r = readings.at(m_position++);
    QByteArray frame;
    switch (r.kind) {
    case ScaleReading::Kind::Disconnect:
        m_link->disconnectClients();
        return;
    case ScaleReading::Kind::Raw:
        frame = r.raw;
        break;
    case ScaleReading::Kind::Weight:
        // A new weighing number each time a different weight settles.
        if (r.stable && !(r.weight == m_lastStableWeight)) {
            ++m_sequence;
            m_lastStableWeight = r.weight;
        }
        frame = buildScaleFrame(m_layout, r.weight, r.stable, m_sequence);
        break;
    }
    // The position has already moved on, so a reading that nobody received is neither counted nor
    // sent again.
    if (m_link->write(frame)) {
        ++m_framesSent;
        emit frameSent(frame);
    }
}
