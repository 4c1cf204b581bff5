#pragma once

#include "SimulatedDevice.h"

#include <QByteArray>
#include <QMutex>
#include <QStringList>
#include <atomic>

class QTcpSocket;

// A "Torfresma" or "WR Automação" conveyor controller: a TCP client of the station's server
// that sends box readings and error words and keeps every answer it gets. Runs on a thread of
// its own; every public call may be made from the thread that created it.
//
//   ConveyorClientSimulator conveyor;
//   conveyor.connectToStation("127.0.0.1", port);
//   conveyor.send(ConveyorClientSimulator::leitura(12, 12345, 5, 12345));
//   conveyor.send("ERRO1");
//   ... conveyor.answers() == "200: Transação OK" (8-bit)
class ConveyorClientSimulator : public SimulatedDevice
{
    Q_OBJECT
public:
    explicit ConveyorClientSimulator(QObject *parent = nullptr);
    ~ConveyorClientSimulator() override;

    // A box reading: product (9 digits), pre-label (10), "R1", "0", pieces (2), "%", grams, "g".
    static QString leitura(qint64 produto, qint64 preEtiqueta, int pecas, qint64 gramas);

    // Waits for the connection up to timeoutMs.
    bool connectToStation(const QString &host, quint16 port, int timeoutMs = 2000);
    // The local address the next connections come from (e.g. "127.0.0.2", another machine
    // on loopback); empty: the system's choice.
    void setLocalAddress(const QString &address);
    void disconnectFromStation();
    bool isConnected();

    // Bytes after each text (CR LF by default).
    void setLineEnd(const QByteArray &end);
    // Sends the text (8-bit) and the line end now; false when not connected.
    bool send(const QString &text);
    bool sendRaw(const QByteArray &bytes);
    // Sends the texts in turn, one a tick (start(rateMs)); the last stops the timer.
    void setScript(const QStringList &texts);
    int sent() const { return m_sent.load(); }

    // Everything the station answered so far, as received.
    QByteArray answers() const;
    QByteArray takeAnswers();

signals:
    void answerReceived(const QByteArray &bytes); // on the simulator's thread

protected:
    void tick() override;

private:
    bool sendOne(const QByteArray &bytes);

    // Touched only on the simulator's thread:
    QTcpSocket *m_socket = nullptr;
    QByteArray m_lineEnd = "\r\n";
    QString m_localAddress;
    QStringList m_script;
    int m_position = 0;

    mutable QMutex m_mutex; // guards m_answers
    QByteArray m_answers;
    std::atomic<int> m_sent = 0;
};
