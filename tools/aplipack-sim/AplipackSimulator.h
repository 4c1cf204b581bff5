#pragma once

#include "SimulatedDevice.h"

#include <QByteArray>
#include <QStringList>
#include <atomic>

// An "Aplipack" conveyor controller: a TCP server on loopback that sends each box's message
// to the connected station, one a tick or on demand. Runs on a thread of its own, like the
// scale simulator; every public call may be made from the thread that created it.
//
//   AplipackSimulator aplipack;
//   const quint16 port = aplipack.startTcp();       // the line's port_automatizacao
//   aplipack.sendMessage(AplipackSimulator::mensagem("AP00001", 12, 5, 12.34));
//   aplipack.sendMessage(AplipackSimulator::naoLido());
class AplipackSimulator : public SimulatedDevice
{
    Q_OBJECT
public:
    explicit AplipackSimulator(QObject *parent = nullptr);
    ~AplipackSimulator() override;

    // A 25-character message: "AP", the alphanumeric pre-label code (7, blanks after), ";",
    // the product code (6 digits), the pieces (3 digits), ";", the weight in kilograms
    // ("12.34", 5 characters).
    static QString mensagem(const QString &codigoAlfanumerico, int produto, int pecas,
                            double pesoKg);
    // The message of a box whose pre-label the conveyor could not read.
    static QString naoLido();
    // "AP00001:12:5:12.34" -> mensagem(...); "NO LEIDO" -> naoLido(); "=text" -> the text.
    // Throws std::invalid_argument on a bad entry.
    static QString parseEntry(const QString &entry);

    // Bytes after each message (CR LF by default; empty for none).
    void setLineEnd(const QByteArray &end);
    // Sends now; false when no station is connected.
    bool sendMessage(const QString &text);
    bool sendRaw(const QByteArray &bytes);
    // Sends the messages in turn, one a tick (start(rateMs)); the last stops the timer.
    void setMessages(const QStringList &messages);
    void disconnectClients();

    int messagesSent() const { return m_sent.load(); }
    int clientCount();

signals:
    void messageSent(const QByteArray &bytes); // on the simulator's thread

protected:
    void tick() override;

private:
    bool sendOne(const QByteArray &bytes);

    // Touched only on the simulator's thread:
    QByteArray m_lineEnd = "\r\n";
    QStringList m_messages;
    int m_position = 0;

    std::atomic<int> m_sent = 0;
};
