/*
 * Turns reads and writes of named tags into Modbus TCP register requests over one link per
 * connection. A caller adds a group, then an item in it, and uses both handles to read or write;
 * the item leads to its tag, and the tag gives the address and type. A failed request drops the
 * link, and the next request opens it again. The private helpers expect the caller to hold the
 * connection's mutex, which is not recursive. The table of connections has its own lock and hands
 * out shared pointers.
 */
#include "TagConnection.h"

#include <modbus.h>

namespace tagclient {

namespace {

// Guards the narrowing casts in write(): without it 65536 sent to a Word tag would go out as 0.
bool inRange(const Tag &tag, long long v)
{
    switch (tag.type) {
    case TagType::Word:
        return v >= 0 && v <= 65535;
    case TagType::Int:
        return v >= -32768 && v <= 32767;
    case TagType::DInt:
        return v >= -2147483648LL && v <= 2147483647LL;
    }
    return false;
}

} // namespace

TagConnection::TagConnection(TagServer server, const std::string &host)
    : m_server(std::move(server))
{
    const std::string port = std::to_string(m_server.port);
    m_ctx = modbus_new_tcp_pi(host.c_str(), port.c_str());
    if (!m_ctx)
        return;
    modbus_set_slave(m_ctx, m_server.unit);
    // The connect, each answer and each byte of it wait this long at most: a PLC that is
    // off or silent gives a failure result instead of a stuck caller.
    const unsigned sec = unsigned(m_server.timeoutMs / 1000);
    // The remainder goes to microseconds: 1500 ms becomes 1 s and 500000 us.
    const unsigned usec = unsigned(m_server.timeoutMs % 1000) * 1000;
    modbus_set_response_timeout(m_ctx, sec, usec);
    modbus_set_byte_timeout(m_ctx, sec, usec);
    std::lock_guard lock(m_mutex);
    // A TCP listener is not yet a tag server: the first tag must be answered too.
    long long probe = 0;
    // A failed probe unlinks, and that is what makes ok() false. A server with no tags passes on
    // the TCP connection alone.
    if (link() && !m_server.tags.empty())
        readTag(m_server.tags.front(), &probe);
}

TagConnection::~TagConnection()
{
    std::lock_guard lock(m_mutex);
    if (m_ctx) {
        // Close before free: modbus_free releases the context but does not close its socket.
        unlink();
        modbus_free(m_ctx);
    }
}

bool TagConnection::link()
{
    if (m_linked)
        return true;
    if (!m_ctx)
        return false;
    m_linked = modbus_connect(m_ctx) == 0;
    if (!m_linked)
        modbus_close(m_ctx);
    return m_linked;
}

void TagConnection::unlink()
{
    if (m_ctx)
        modbus_close(m_ctx);
    m_linked = false;
}

int TagConnection::addGroup()
{
    std::lock_guard lock(m_mutex);
    // Handles count up from 1 and are not reused after a removal, so an old handle cannot reach a
    // newer group.
    const int handle = m_nextGroup++;
    m_groups.insert(handle);
    return handle;
}

int TagConnection::itemCount() const
{
    std::lock_guard lock(m_mutex);
    return int(m_server.tags.size());
}

bool TagConnection::itemName(int index, std::string *name) const
{
    std::lock_guard lock(m_mutex);
    if (index < 0 || size_t(index) >= m_server.tags.size())
        return false;
    *name = m_server.tags[size_t(index)].name;
    return true;
}

int TagConnection::addItem(int group, const std::string &tagName)
{
    std::lock_guard lock(m_mutex);
    if (!m_groups.count(group))
        return -1;
    const Tag *tag = m_server.find(tagName);
    long long value = 0;
    // The PLC must answer for the register now, as a server checks an item when it is added.
    if (!tag || !readTag(*tag, &value))
        return -1;
    const int handle = m_nextItem++;
    // The item keeps a pointer into m_server.tags, so that vector must not change while items
    // exist. Adding the same tag twice gives two independent handles.
    m_items[handle] = Item{group, tag};
    return handle;
}

const TagConnection::Item *TagConnection::findItem(int group, int item) const
{
    const auto it = m_items.find(item);
    // The group must match as well: an item added to group 1 is not found through group 2.
    if (it == m_items.end() || it->second.group != group)
        return nullptr;
    return &it->second;
}

bool TagConnection::readTag(const Tag &tag, long long *value)
{
    if (!link())
        return false;
    uint16_t regs[2] = {0, 0};
    // libmodbus returns the number of registers read, or -1, so any other count is a failure and
    // leaves *value untouched.
    if (modbus_read_registers(m_ctx, tag.address, tag.registerCount(), regs)
        != tag.registerCount()) {
        // A timed-out answer may still arrive later and be taken for the next one: start the
        // next request on a fresh link.
        unlink();
        return false;
    }
    switch (tag.type) {
    case TagType::Word:
        *value = regs[0];
        break;
    case TagType::Int:
        *value = int16_t(regs[0]);
        break;
    // The first register is the high half: 1 and 2 give 65536 + 2 = 65538. The cast to int32_t
    // then restores the sign.
    case TagType::DInt:
        *value = int32_t((uint32_t(regs[0]) << 16) | regs[1]);
        break;
    }
    return true;
}

bool TagConnection::read(int group, int item, long long *value)
{
    std::lock_guard lock(m_mutex);
    const Item *found = findItem(group, item);
    return found && readTag(*found->tag, value);
}

bool TagConnection::write(int group, int item, long long value)
{
    std::lock_guard lock(m_mutex);
    const Item *found = findItem(group, item);
    // The range is checked before link(), so a value that does not fit causes no network traffic.
    if (!found || !inRange(*found->tag, value) || !link())
        return false;
    const Tag &tag = *found->tag;
    int rc = -1;
    if (tag.type == TagType::DInt) {
        // Both halves travel in one request, high word first: -2 is 0xFFFFFFFE and goes out as
        // 0xFFFF, 0xFFFE.
        const uint32_t u = uint32_t(int32_t(value));
        const uint16_t regs[2] = {uint16_t(u >> 16), uint16_t(u & 0xFFFF)};
        rc = modbus_write_registers(m_ctx, tag.address, 2, regs) == 2 ? 0 : -1;
    } else {
        // A negative Int goes out as its two's complement, so -1 is sent as 65535 and readTag
        // turns it back into -1.
        rc = modbus_write_register(m_ctx, tag.address, uint16_t(value)) == 1 ? 0 : -1;
    }
    if (rc != 0)
        unlink();
    return rc == 0;
}

bool TagConnection::removeItem(int group, int item)
{
    std::lock_guard lock(m_mutex);
    if (!findItem(group, item))
        return false;
    m_items.erase(item);
    return true;
}

bool TagConnection::removeGroup(int group)
{
    std::lock_guard lock(m_mutex);
    if (!m_groups.erase(group))
        return false;
    // The group's items go with it; erase() returns the next valid iterator, so the loop advances
    // by hand only when it keeps an entry.
    for (auto it = m_items.begin(); it != m_items.end();) {
        if (it->second.group == group)
            it = m_items.erase(it);
        else
            ++it;
    }
    return true;
}

TagConnections &TagConnections::instance()
{
    static TagConnections table;
    return table;
}

int TagConnections::add(std::shared_ptr<TagConnection> connection)
{
    std::lock_guard lock(m_mutex);
    const int handle = m_next++;
    m_connections[handle] = std::move(connection);
    return handle;
}

// The returned copy keeps the connection alive for the caller even if another thread takes it out
// of the table meanwhile.
std::shared_ptr<TagConnection> TagConnections::find(int handle) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_connections.find(handle);
    return it == m_connections.end() ? nullptr : it->second;
}

std::shared_ptr<TagConnection> TagConnections::take(int handle)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_connections.find(handle);
    if (it == m_connections.end())
        return nullptr;
    // Moved out rather than destroyed here, so closing the link does not happen under the table's
    // lock.
    auto connection = std::move(it->second);
    m_connections.erase(it);
    return connection;
}

} // namespace tagclient
