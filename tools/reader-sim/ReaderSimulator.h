#pragma once

#include <QByteArray>
#include <QObject>
#include <QStringList>
#include <QThread>
#include <atomic>

class SimulatorLink;
class QTimer;

// A code reader: sends each reading (the 25-character pre-label text) between its start and
// stop strings, on a pseudo-terminal or on loopback TCP. Runs on a thread of its own, like the
// scale simulator; every public call may be made from the thread that created it.
//
//   ReaderSimulator reader;
//   reader.setFraming("", "\r\n");
//   PortNameMap::setOverride("COM3", reader.startSerial());
//   reader.sendReading("0000012345000000000000001");
class ReaderSimulator : public QObject
{
    Q_OBJECT
public:
    static constexpr int TamanhoLeitura = 25;

    explicit ReaderSimulator(QObject *parent = nullptr);
    ~ReaderSimulator() override;

    QString startSerial(const QString &linkPath = QString());
    quint16 startTcp(quint16 port = 0);
    void closeLine();

    void setFraming(const QByteArray &startString, const QByteArray &stopString);

    // Sends one reading now, as given (a test may send one of the wrong length).
    void sendReading(const QString &reading);
    // Sends the readings in turn, one every rateMs (waiting for a TCP client); the last one
    // sent stops the timer.
    void setReadings(const QStringList &readings);
    void start(int rateMs);
    void stop();

    int readingsSent() const { return m_sent.load(); }

    // A reading of exactly 25 characters: the text cut or padded on the left with '0'.
    static QString padReading(const QString &text);

signals:
    void readingSent(const QByteArray &frame); // on the simulator's thread
    void received(const QByteArray &bytes);    // the station's feedback

private:
    template<typename F> void onThread(F &&f);
    bool sendOne(const QString &reading);
    void sendNext();

    QThread m_thread;
    SimulatorLink *m_link = nullptr; // lives on m_thread
    QTimer *m_timer = nullptr;       // lives on m_thread
    // Touched only on m_thread:
    QByteArray m_start;
    QByteArray m_stop = "\r\n";
    QStringList m_readings;
    int m_position = 0;
    std::atomic<int> m_sent = 0;
};
