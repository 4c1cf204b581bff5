/*
 * Serves the registers of a tag table over Modbus TCP and plays the PLC's half of the handshake,
 * both on one background thread. The constructor parses the table and allocates the registers;
 * start opens the listener and launches serve. Each pass of serve waits briefly for sockets,
 * answers requests through libmodbus, logs register writes and then tries one handshake step.
 * Calls on tags, readings, flags and the log share that state with the thread through m_mutex, and
 * the methods ending in Locked expect it to be held. stop joins the thread before the listener and
 * the Modbus context go away.
 */
#include "PlcSimulator.h"

#include <arpa/inet.h>
#include <modbus.h>
#include <netinet/in.h>
#include <set>
#include <stdexcept>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A request longer than any Modbus TCP frame is never asked of us; this holds one whole.
constexpr int MaxFrame = MODBUS_TCP_MAX_ADU_LENGTH;

} // namespace

QString PlcSimulator::defaultTagTable()
{
    return QStringLiteral("[TorvaSim.PLC]\n"
                          "timeout_ms = 1000\n"
                          "tag Esteira.DSR = 0\n"
                          "tag Esteira.DTR = 1\n"
                          "tags Esteira.Leitura = 10 32\n");
}

PlcSimulator::PlcSimulator(const QString &serverText, const Handshake &handshake)
    : m_handshake(handshake)
{
    std::vector<std::string> errors;
    const auto servers = tagclient::parseTagServers(serverText.toStdString(), &errors);
    if (servers.empty() || !errors.empty())
        throw std::invalid_argument("bad tag table: "
                                    + (errors.empty() ? std::string("no server") : errors[0]));
    m_server = servers.front();
    // The block must reach past the last register of the furthest tag: a one-register tag at
    // address 41 gives 42 registers, 0 to 41.
    for (const auto &t : m_server.tags)
        m_registers = std::max(m_registers, t.address + t.registerCount());
    m_mapping = modbus_mapping_new(0, 0, m_registers, 0);
}

PlcSimulator::~PlcSimulator()
{
    stop();
    modbus_mapping_free(m_mapping);
}

QString PlcSimulator::serverName() const
{
    return QString::fromStdString(m_server.name);
}

QString PlcSimulator::tagServerText(const QString &host) const
{
    QString text = QStringLiteral("[%1]\nhost = %2\nport = %3\nunit = %4\ntimeout_ms = %5\n")
                       .arg(serverName(), host)
                       .arg(m_port)
                       .arg(m_server.unit)
                       .arg(m_server.timeoutMs);
    for (const auto &t : m_server.tags) {
        const char *type = t.type == tagclient::TagType::Int    ? " int"
                           : t.type == tagclient::TagType::DInt ? " dint"
                                                                : "";
        text += QStringLiteral("tag %1 = %2%3\n")
                    .arg(QString::fromStdString(t.name))
                    .arg(t.address)
                    .arg(QLatin1String(type));
    }
    return text;
}

quint16 PlcSimulator::start(quint16 port)
{
    stop();
    m_ctx = modbus_new_tcp("127.0.0.1", port);
    if (!m_ctx)
        return 0;
    modbus_set_slave(m_ctx, m_server.unit);
    // A client that sends half a request must not hold the whole PLC.
    modbus_set_indication_timeout(m_ctx, 1, 0);
    m_listenSocket = modbus_tcp_listen(m_ctx, 8);
    if (m_listenSocket < 0) {
        modbus_free(m_ctx);
        m_ctx = nullptr;
        return 0;
    }
    // With port 0 the system picks one, so the bound port is read back; it arrives in network byte
    // order.
    sockaddr_in addr{};
    socklen_t len = sizeof addr;
    getsockname(m_listenSocket, reinterpret_cast<sockaddr *>(&addr), &len);
    m_port = ntohs(addr.sin_port);
    m_running = true;
    m_thread = std::thread([this] { serve(); });
    return m_port;
}

void PlcSimulator::stop()
{
    if (m_thread.joinable()) {
        // serve sees this at its next loop check and closes its own clients. The listener and
        // context are released only after the join, since the loop uses both.
        m_running = false;
        m_thread.join();
    }
    if (m_listenSocket >= 0)
        ::close(m_listenSocket);
    m_listenSocket = -1;
    if (m_ctx)
        modbus_free(m_ctx);
    m_ctx = nullptr;
}

void PlcSimulator::serve()
{
    std::set<int> clients;
    uint8_t query[MaxFrame];
    while (m_running) {
        fd_set set;
        FD_ZERO(&set);
        FD_SET(m_listenSocket, &set);
        int top = m_listenSocket;
        for (int c : clients) {
            FD_SET(c, &set);
            top = std::max(top, c);
        }
        // Waits 20 ms at most, so an idle PLC still notices stop and a flag changed through
        // setTag.
        timeval tv{0, 20000};
        const int ready = ::select(top + 1, &set, nullptr, nullptr, &tv);
        // Taken after the wait, so calls from other threads are not held up while the PLC idles.
        std::lock_guard lock(m_mutex);
        if (ready > 0 && FD_ISSET(m_listenSocket, &set)) {
            const int c = ::accept(m_listenSocket, nullptr, nullptr);
            if (c >= 0)
                clients.insert(c);
        }
        for (auto it = clients.begin(); ready > 0 && it != clients.end();) {
            const int c = *it;
            if (!FD_ISSET(c, &set)) {
                ++it;
                continue;
            }
            modbus_set_socket(m_ctx, c);
            const int rc = modbus_receive(m_ctx, query);
            if (rc < 0) {
                ::close(c);
                it = clients.erase(it);
                continue;
            }
            // A silent PLC drops the request whole: no register changes and nothing is logged.
            // Otherwise modbus_reply comes first, as it puts the written values into the registers
            // that recordWriteLocked reads.
            if (rc > 0 && !m_silent) {
                modbus_reply(m_ctx, query, rc, m_mapping);
                const int h = modbus_get_header_length(m_ctx);
                const int function = query[h];
                const int address = (query[h + 1] << 8) | query[h + 2];
                if (function == MODBUS_FC_WRITE_SINGLE_REGISTER)
                    recordWriteLocked(address, 1);
                else if (function == MODBUS_FC_WRITE_MULTIPLE_REGISTERS)
                    recordWriteLocked(address, (query[h + 3] << 8) | query[h + 4]);
            }
            ++it;
        }
        handshakeLocked();
    }
    for (int c : clients)
        ::close(c);
}

const tagclient::Tag *PlcSimulator::tagLocked(const QString &name) const
{
    return m_server.find(name.toStdString());
}

long long PlcSimulator::valueLocked(const tagclient::Tag &tag) const
{
    const uint16_t *r = m_mapping->tab_registers + tag.address;
    switch (tag.type) {
    case tagclient::TagType::Word:
        return r[0];
    case tagclient::TagType::Int:
        return int16_t(r[0]);
    case tagclient::TagType::DInt:
        // High word first: registers 1 and 2 give 65538. storeLocked splits a value in the same
        // order.
        return int32_t((uint32_t(r[0]) << 16) | r[1]);
    }
    return 0;
}

void PlcSimulator::storeLocked(const tagclient::Tag &tag, long long value)
{
    uint16_t *r = m_mapping->tab_registers + tag.address;
    if (tag.type == tagclient::TagType::DInt) {
        r[0] = uint16_t(uint32_t(value) >> 16);
        r[1] = uint16_t(uint32_t(value) & 0xFFFF);
    } else {
        // Keeps the low 16 bits: -2 is stored as 0xFFFE, which reads back as -2 from an Int tag
        // and as 65534 from a Word.
        r[0] = uint16_t(value);
    }
}

void PlcSimulator::recordWriteLocked(int address, int count)
{
    for (const auto &t : m_server.tags) {
        // A tag counts when its first register lies in the written range: address 10 with count 3
        // covers 10 to 12, not 13.
        if (t.address >= address && t.address < address + count)
            m_writes.append({QString::fromStdString(t.name), valueLocked(t)});
    }
}

void PlcSimulator::handshakeLocked()
{
    const auto *dsr = tagLocked(m_handshake.writeTag);
    const auto *dtr = tagLocked(m_handshake.identTag);
    if (!dsr || !dtr)
        return;
    // The first reading goes through normally; from then on each pass raises the flag again and
    // the queue stays as it is.
    if (m_holdReady && m_deliveredOnce) {
        storeLocked(*dtr, 1);
        return;
    }
    if (valueLocked(*dsr) != 1 || valueLocked(*dtr) != 0 || m_queue.empty())
        return;
    const QByteArray reading = m_queue.front().toLatin1();
    m_queue.pop_front();
    // Fills [0], [1] and so on until a name is missing, so the table sets the length. With five
    // tags, "A1B" gives 65, 49, 66, 0, 0; the zeros wipe what a longer reading left.
    for (int i = 0;; ++i) {
        const auto *data = tagLocked(m_handshake.dataTag + QStringLiteral("[%1]").arg(i));
        if (!data)
            break;
        storeLocked(*data, i < reading.size() ? uchar(reading[i]) : 0);
    }
    // Raised once the data is in place; requests are answered on this same thread, so no client
    // sees the flag with half a reading.
    storeLocked(*dtr, 1);
    m_deliveredOnce = true;
    ++m_delivered;
}

bool PlcSimulator::setTag(const QString &name, long long value)
{
    std::lock_guard lock(m_mutex);
    const auto *t = tagLocked(name);
    if (!t)
        return false;
    storeLocked(*t, value);
    return true;
}

long long PlcSimulator::tag(const QString &name) const
{
    std::lock_guard lock(m_mutex);
    const auto *t = tagLocked(name);
    return t ? valueLocked(*t) : -1;
}

void PlcSimulator::queueReading(const QString &reading)
{
    std::lock_guard lock(m_mutex);
    m_queue.push_back(reading);
}

// Counts readings not yet put into the registers; the last one delivered may still be waiting for
// the station.
int PlcSimulator::pendingReadings() const
{
    std::lock_guard lock(m_mutex);
    return int(m_queue.size());
}

void PlcSimulator::setHoldReady(bool hold)
{
    std::lock_guard lock(m_mutex);
    m_holdReady = hold;
}

void PlcSimulator::setSilent(bool silent)
{
    std::lock_guard lock(m_mutex);
    m_silent = silent;
}

QList<QPair<QString, long long>> PlcSimulator::writes() const
{
    std::lock_guard lock(m_mutex);
    return m_writes;
}

void PlcSimulator::clearWrites()
{
    std::lock_guard lock(m_mutex);
    m_writes.clear();
}
