#pragma once

#include <QIODevice>
#include <QObject>
#include <QPointer>
#include <QString>


// Cuts what a port receives into packets: a packet begins with the start string and ends with
// the stop string, both included. Without a start string a packet begins with whatever comes
// first; without a stop string every arrival is a packet of its own. Bytes are read one
// character each (Latin-1), so control characters such as STX and ETX keep their codes.
class DataPacket : public QObject
{
    Q_OBJECT
public:
    explicit DataPacket(QObject *parent = nullptr);

    // Follows the device's input from now on; nullptr detaches. The device is not owned.
    void setComPort(QIODevice *device);
    QIODevice *comPort() const { return m_device; }

    QString startString() const { return m_startString; }
    void setStartString(const QString &s);
    QString stopString() const { return m_stopString; }
    void setStopString(const QString &s);

    // Input waiting for its stop string is dropped past this size, so a line that never sends
    // one cannot grow memory without end.
    int maxBufferSize() const { return m_maxBufferSize; }
    void setMaxBufferSize(int size) { m_maxBufferSize = size; }

    // Feeds input as if it had arrived on the port (used by the port and by tests).
    void handleInput(const QString &data);
    // Forgets input waiting for its stop string.
    void resetBuffer() { m_buffer.clear(); }

signals:
    void packet(const QString &str);

private:
    void readDevice();

    QPointer<QIODevice> m_device;
    QMetaObject::Connection m_readConnection;
    QString m_startString;
    QString m_stopString;
    QString m_buffer;
    int m_maxBufferSize = 8192;
};
