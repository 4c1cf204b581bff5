#pragma once

#include "ScaleFrame.h"
#include "ScaleScript.h"

#include <QObject>
#include <QThread>
#include <atomic>
#include <cmath>

class SimulatorLink;
class QTimer;

// A scale on a serial line (pseudo-terminal) or on loopback TCP, sending the frames of its
// script at a steady rate. It runs on a thread of its own, so it keeps sending while the
// program under test blocks its thread (a port probe, say). Every public call may be made from
// the thread that created it; calls that set things up return once they are done.
//
//   ScaleSimulator scale;
//   scale.setLayout(ScaleFrameLayout::parse("start=2,end=13,weight=2:6,decimals=3"));
//   scale.setScript(ScaleScript::parse("12.5~,12.5,12.5"));
//   const QString tty = scale.startSerial();   // PortNameMap::setOverride("COM5", tty)
//   scale.start(20);                           // a frame every 20 ms
class ScaleSimulator : public QObject
{
    Q_OBJECT
public:
    explicit ScaleSimulator(QObject *parent = nullptr);
    ~ScaleSimulator() override;

    // The line. startSerial returns the slave's path (empty on failure); startTcp the port
    // listened on (0 on failure; port 0 picks a free one).
    QString startSerial(const QString &linkPath = QString());
    quint16 startTcp(quint16 port = 0);
    void closeLine();

    void setLayout(const ScaleFrameLayout &layout);
    void setScript(const ScaleScript &script); // restarts at the first reading

    // Sends a frame every rateMs until stop(); 0 sends none on its own.
    void start(int rateMs);
    void stop();

    // Sends the next reading of the script now / the given bytes as they are.
    void sendFrame();
    void sendRaw(const QByteArray &bytes);

    int framesSent() const { return m_framesSent.load(); }
    int clientCount() const;

signals:
    // Emitted on the simulator's thread; connect with a queued connection.
    void frameSent(const QByteArray &frame);
    void received(const QByteArray &bytes);

private:
    void sendNext();
    template<typename F> void onThread(F &&f);

    QThread m_thread;
    SimulatorLink *m_link = nullptr; // lives on m_thread
    QTimer *m_timer = nullptr;       // lives on m_thread
    // Touched only on m_thread:
    ScaleFrameLayout m_layout;
    ScaleScript m_script;
    int m_position = 0;
    qint64 m_sequence = 0;
    double m_lastStableWeight = std::nan("");
    std::atomic<int> m_framesSent = 0;
};
