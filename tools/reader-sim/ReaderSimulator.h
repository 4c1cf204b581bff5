#pragma once

#include "SimulatedDevice.h"

#include <QByteArray>
#include <QStringList>
#include <atomic>

// A code reader: sends each reading (the 25-character pre-label text) between its start and
// stop strings, on a pseudo-terminal or on loopback TCP. Runs on a thread of its own, like the
// scale simulator; every public call may be made from the thread that created it.
//
//   ReaderSimulator reader;
//   reader.setFraming("", "\r\n");
//   PortNameMap::setOverride("COM3", reader.startSerial());
//   reader.sendReading("0000012345000000000000001");
class ReaderSimulator : public SimulatedDevice
{
    Q_OBJECT
public:
    static constexpr int TamanhoLeitura = 25;

    explicit ReaderSimulator(QObject *parent = nullptr);
    ~ReaderSimulator() override;

    void setFraming(const QByteArray &startString, const QByteArray &stopString);
    // Sends one reading now, as given (a test may send one of the wrong length).
    void sendReading(const QString &reading);
    // Sends the readings in turn, one a tick (start(rateMs)); the last one stops the timer.
    void setReadings(const QStringList &readings);

    int readingsSent() const { return m_sent.load(); }

    // A reading of exactly 25 characters: the text cut or padded on the left with '0'.
    static QString padReading(const QString &text);

signals:
    void readingSent(const QByteArray &frame); // on the simulator's thread

protected:
    // Timer tick: the next reading of the list.
    void tick() override;

private:
    bool sendOne(const QString &reading);

    // Touched only on the simulator's thread:
    QByteArray m_start;
    QByteArray m_stop = "\r\n";
    QStringList m_readings;
    int m_position = 0;

    std::atomic<int> m_sent = 0;
};
