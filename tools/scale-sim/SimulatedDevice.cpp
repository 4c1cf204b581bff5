/*
 * Gives a device its own thread, with a link and a timer that are created, used and deleted on it.
 * Calls from outside pass through onThread(), which blocks until the work is done; that is why the
 * lambdas may capture locals by reference.
 */
#include "SimulatedDevice.h"

#include "SimulatorLink.h"

#include <QTimer>

SimulatedDevice::SimulatedDevice(const QString &threadName, QObject *parent)
    : QObject(parent)
{
    m_thread.setObjectName(threadName);
    m_thread.start();
    onThread([this] {
        m_link = new SimulatorLink;
        m_timer = new QTimer;
        // The timer is not started here, so the pure virtual tick() cannot be called before the
        // subclass is built.
        QObject::connect(m_timer, &QTimer::timeout, m_link, [this] { tick(); });
        QObject::connect(m_link, &SimulatorLink::received, m_link,
                         [this](const QByteArray &bytes) { emit received(bytes); });
    });
}

SimulatedDevice::~SimulatedDevice()
{
    shutdown();
}

void SimulatedDevice::shutdown()
{
    if (!m_thread.isRunning())
        return;
    onThread([this] {
        // Both objects belong to the device's thread and must be deleted there, while its event
        // loop still runs.
        delete m_timer;
        delete m_link;
        m_timer = nullptr;
        m_link = nullptr;
    });
    m_thread.quit();
    m_thread.wait();
}

QString SimulatedDevice::startSerial(const QString &linkPath)
{
    QString path;
    onThread([&] { path = m_link->openPty(linkPath); });
    return path;
}

quint16 SimulatedDevice::startTcp(quint16 port)
{
    quint16 listening = 0;
    onThread([&] { listening = m_link->listenTcp(port); });
    return listening;
}

void SimulatedDevice::closeLine()
{
    onThread([this] { m_link->close(); });
}

void SimulatedDevice::start(int rateMs)
{
    onThread([&] {
        if (rateMs > 0)
            m_timer->start(rateMs);
        else
            m_timer->stop();
    });
}

void SimulatedDevice::stop()
{
    onThread([this] { m_timer->stop(); });
}
