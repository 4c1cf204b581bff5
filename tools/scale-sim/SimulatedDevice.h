#pragma once

#include <QObject>
#include <QThread>

class SimulatorLink;
class QTimer;

// What every simulated device shares: a thread of its own (so it keeps sending while the
// program under test blocks its thread), a line on that thread (pseudo-terminal or loopback
// TCP) and a timer whose ticks call tick() there. Public calls may be made from the thread
// that created the device; calls that set things up return once they are done.
class SimulatedDevice : public QObject
{
    Q_OBJECT
public:
    ~SimulatedDevice() override;

    // The line. startSerial returns the slave's path (empty on failure); startTcp the port
    // listened on (0 on failure; port 0 picks a free one).
    QString startSerial(const QString &linkPath = QString());
    quint16 startTcp(quint16 port = 0);
    void closeLine();

    // Ticks every rateMs until stop(); 0 or less stops.
    void start(int rateMs);
    void stop();

signals:
    // What the program under test wrote to the line (feedback), on the device's thread.
    void received(const QByteArray &bytes);

protected:
    SimulatedDevice(const QString &threadName, QObject *parent);

    // One timer tick, on the device's thread.
    virtual void tick() = 0;
    // Ends the thread and frees the line; subclasses call it first in their destructor, so no
    // tick reaches a half-destroyed object. Safe to call twice.
    void shutdown();

    // Runs f on the device's thread and waits for it.
    template<typename F> void onThread(F &&f)
    {
        if (QThread::currentThread() == &m_thread) {
            f();
            return;
        }
        QObject context;
        context.moveToThread(&m_thread);
        QMetaObject::invokeMethod(&context, std::forward<F>(f), Qt::BlockingQueuedConnection);
    }

    // Live on the device's thread; touched only there.
    SimulatorLink *m_link = nullptr;
    QTimer *m_timer = nullptr;

private:
    QThread m_thread;
};
