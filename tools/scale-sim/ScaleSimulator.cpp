#include "ScaleSimulator.h"

#include "SimulatorLink.h"

#include <QTimer>
#include <cmath>

ScaleSimulator::ScaleSimulator(QObject *parent)
    : QObject(parent)
{
    m_thread.setObjectName(QStringLiteral("scale-sim"));
    m_thread.start();
    onThread([this] {
        m_link = new SimulatorLink;
        m_timer = new QTimer;
        QObject::connect(m_timer, &QTimer::timeout, m_link, [this] { sendNext(); });
        QObject::connect(m_link, &SimulatorLink::received, m_link,
                         [this](const QByteArray &bytes) { emit received(bytes); });
    });
}

ScaleSimulator::~ScaleSimulator()
{
    onThread([this] {
        delete m_timer;
        delete m_link;
        m_timer = nullptr;
        m_link = nullptr;
    });
    m_thread.quit();
    m_thread.wait();
}

template<typename F> void ScaleSimulator::onThread(F &&f)
{
    if (QThread::currentThread() == &m_thread) {
        f();
        return;
    }
    QObject context;
    context.moveToThread(&m_thread);
    QMetaObject::invokeMethod(&context, std::forward<F>(f), Qt::BlockingQueuedConnection);
}

QString ScaleSimulator::startSerial(const QString &linkPath)
{
    QString path;
    onThread([&] { path = m_link->openPty(linkPath); });
    return path;
}

quint16 ScaleSimulator::startTcp(quint16 port)
{
    quint16 listening = 0;
    onThread([&] { listening = m_link->listenTcp(port); });
    return listening;
}

void ScaleSimulator::closeLine()
{
    onThread([this] { m_link->close(); });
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

void ScaleSimulator::start(int rateMs)
{
    onThread([&] {
        if (rateMs > 0)
            m_timer->start(rateMs);
        else
            m_timer->stop();
    });
}

void ScaleSimulator::stop()
{
    onThread([this] { m_timer->stop(); });
}

void ScaleSimulator::sendFrame()
{
    onThread([this] { sendNext(); });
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

void ScaleSimulator::sendNext()
{
    const auto &readings = m_script.readings;
    if (readings.isEmpty())
        return;
    if (m_position >= readings.size()) {
        if (!m_script.repeatLast)
            return;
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
    if (m_link->write(frame)) {
        ++m_framesSent;
        emit frameSent(frame);
    }
}
