#pragma once

#include "TagServerFile.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <atomic>
#include <deque>
#include <mutex>
#include <thread>

struct _modbus;
struct _modbus_mapping_t;

// The tags of the conveyor handshake on the PLC.
struct PlcHandshake
{
    QString writeTag = QStringLiteral("Esteira.DSR");   // set by the station
    QString identTag = QStringLiteral("Esteira.DTR");   // set by the PLC when data is ready
    QString dataTag = QStringLiteral("Esteira.Leitura"); // base name of the data tags
};

// A PLC with a Modbus TCP tag server on loopback: the registers of a tag table, scripted box
// readings, and the PLC's side of the conveyor handshake. It serves on a thread of its own;
// every public call may be made from any thread.
//
// Handshake: when the station's ready flag (the write tag, "DSR") is 1, the identifier tag
// ("DTR") is 0 and a reading is queued, the PLC puts the reading's characters into the data
// tags (one character code per tag, 0 after the end) and sets the identifier tag to 1.
//
//   PlcSimulator plc;                         // the default table below
//   const quint16 port = plc.start();
//   write plc.tagServerText(port) to the file named by TORVA_TAGSERVERS
//   plc.queueReading("000000120000012345R1005%012345g");
class PlcSimulator
{
public:
    using Handshake = PlcHandshake;

    // The tag table of the demo plant's PLC.
    static QString defaultTagTable();

    // serverText: one [server] section of a tag server file (its host and port are ignored).
    explicit PlcSimulator(const QString &serverText = defaultTagTable(),
                          const Handshake &handshake = Handshake());
    ~PlcSimulator();
    PlcSimulator(const PlcSimulator &) = delete;
    PlcSimulator &operator=(const PlcSimulator &) = delete;

    // Listens on 127.0.0.1 (0 picks a free port); returns the port, 0 on failure.
    quint16 start(quint16 port = 0);
    // Closes the listener and every client (a PLC switched off).
    void stop();
    quint16 port() const { return m_port; }
    QString serverName() const;
    // The server's section of a tag server file pointing at this simulator.
    QString tagServerText(const QString &host = QStringLiteral("127.0.0.1")) const;

    // Tags by name; false / -1 for an unknown tag.
    bool setTag(const QString &name, long long value);
    long long tag(const QString &name) const;

    void queueReading(const QString &reading);
    int pendingReadings() const;
    int readingsDelivered() const { return m_delivered.load(); }
    // Keeps the identifier tag at 1 after the first reading, whatever the station writes.
    void setHoldReady(bool hold);
    // Takes requests but never answers (a PLC that hangs).
    void setSilent(bool silent);

    // Every value the station wrote, in order: tag name and value.
    QList<QPair<QString, long long>> writes() const;
    void clearWrites();

private:
    void serve();
    void handshakeLocked();
    const tagclient::Tag *tagLocked(const QString &name) const;
    long long valueLocked(const tagclient::Tag &tag) const;
    void storeLocked(const tagclient::Tag &tag, long long value);
    void recordWriteLocked(int address, int count);

    tagclient::TagServer m_server;
    Handshake m_handshake;
    int m_registers = 0;

    mutable std::mutex m_mutex; // guards the registers, the queue, the flags and the log
    _modbus *m_ctx = nullptr;
    _modbus_mapping_t *m_mapping = nullptr;
    std::deque<QString> m_queue;
    bool m_holdReady = false;
    bool m_silent = false;
    bool m_deliveredOnce = false;
    QList<QPair<QString, long long>> m_writes;

    int m_listenSocket = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_running = false;
    std::atomic<int> m_delivered = 0;
    std::thread m_thread;
};
