#pragma once

#include "ScaleFrame.h"
#include "ScaleScript.h"
#include "SimulatedDevice.h"

#include <atomic>
#include <cmath>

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
class ScaleSimulator : public SimulatedDevice
{
    Q_OBJECT
public:
    explicit ScaleSimulator(QObject *parent = nullptr);
    ~ScaleSimulator() override;

    void setLayout(const ScaleFrameLayout &layout);
    void setScript(const ScaleScript &script); // restarts at the first reading

    // Sends the next reading of the script now / the given bytes as they are.
    void sendFrame();
    void sendRaw(const QByteArray &bytes);

    int framesSent() const { return m_framesSent.load(); }
    int clientCount() const;

signals:
    // Emitted on the simulator's thread; connect with a queued connection.
    void frameSent(const QByteArray &frame);

protected:
    // Timer tick: the next reading of the script.
    void tick() override;

private:
    // Touched only on the simulator's thread:
    ScaleFrameLayout m_layout;
    ScaleScript m_script;
    int m_position = 0;
    qint64 m_sequence = 0;
    double m_lastStableWeight = std::nan("");

    std::atomic<int> m_framesSent = 0;
};
