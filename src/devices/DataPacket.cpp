/*
 * Gathers device input in one buffer and signals a packet whenever a complete frame is in it. Port
 * reads and direct calls both pass through handleInput, so a frame split over several arrivals is
 * completed by a later one. Changing the port or a marker string empties the buffer, so old text
 * is not cut by the new rules.
 */
#include "DataPacket.h"

#include <QIODevice>

DataPacket::DataPacket(QObject *parent)
    : QObject(parent)
{
}

void DataPacket::setComPort(QIODevice *device)
{
    if (m_readConnection)
        disconnect(m_readConnection);
    m_device = device;
    m_buffer.clear();
    if (device)
        m_readConnection = connect(device, &QIODevice::readyRead, this, &DataPacket::readDevice);
}

void DataPacket::setStartString(const QString &s)
{
    m_startString = s;
    m_buffer.clear();
}

void DataPacket::setStopString(const QString &s)
{
    m_stopString = s;
    m_buffer.clear();
}

void DataPacket::readDevice()
{
    // The guarded pointer becomes null when the device is destroyed elsewhere.
    if (!m_device)
        return;
    const QByteArray bytes = m_device->readAll();
    if (!bytes.isEmpty())
        handleInput(QString::fromLatin1(bytes));
}

void DataPacket::handleInput(const QString &data)
{
    m_buffer.append(data);
    for (;;) {
        if (!m_startString.isEmpty()) {
            const qsizetype start = m_buffer.indexOf(m_startString);
            if (start < 0) {
                // Keep a tail that may be the beginning of a start string split in two.
                m_buffer = m_buffer.right(m_startString.size() - 1);
                return;
            }
            m_buffer.remove(0, start);
        }
        if (m_buffer.isEmpty())
            return;
        if (m_stopString.isEmpty()) {
            const QString whole = m_buffer;
            m_buffer.clear();
            emit packet(whole);
            return;
        }
        // The search starts behind the start string, so one marker can serve both ends: with "#"
        // for both, "#12#" is one packet.
        const qsizetype stop = m_buffer.indexOf(m_stopString, m_startString.size());
        if (stop < 0) {
            if (m_buffer.size() > m_maxBufferSize)
                m_buffer = m_buffer.right(m_maxBufferSize);
            return;
        }
        const qsizetype end = stop + m_stopString.size();
        const QString one = m_buffer.left(end);
        // The packet leaves the buffer before the signal, so a slot that feeds or resets the
        // buffer does not meet it again.
        m_buffer.remove(0, end);
        emit packet(one);
    }
}
