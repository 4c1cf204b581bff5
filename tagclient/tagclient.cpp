// The eleven exported functions: argument checks and the mapping of handles to connections.
#include "tagclient.h"

#include "TagConnection.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

using tagclient::TagConnection;
using tagclient::TagConnections;

namespace {

// Days between 1601-01-01 (file times) and 1899-12-30 (day 0 of the date format).
constexpr double FileTimeEpochDays = 109205.0;
// 86400 seconds times 10,000,000 ticks of 100 ns.
constexpr double FileTicksPerDay = 864000000000.0;
// 100 ns ticks from 1601-01-01 to 1970-01-01.
constexpr long long UnixEpochTicks = 116444736000000000LL;

long long fileTimeNow()
{
    using namespace std::chrono;
    const auto since = duration_cast<nanoseconds>(system_clock::now().time_since_epoch());
    // The clock counts from 1970, so the offset moves it to 1601; dividing by 100 turns
    // nanoseconds into ticks.
    return UnixEpochTicks + since.count() / 100;
}

// Takes a whole decimal number with blanks around it: " 12 " gives 12, while "12.5" is refused
// because ".5" is left over. *value is written only on success.
bool parseValue(const char *text, long long *value)
{
    if (!text)
        return false;
    const char *p = text;
    while (*p == ' ' || *p == '\t')
        ++p;
    if (!*p)
        return false;
    char *end = nullptr;
    errno = 0;
    const long long v = std::strtoll(p, &end, 10);
    if (errno || end == p)
        return false;
    while (*end == ' ' || *end == '\t')
        ++end;
    if (*end)
        return false;
    *value = v;
    return true;
}

// Needs size of at least 1, which the callers check first. Longer text is cut to leave room for
// the ending zero: "Peso[10]" in 5 bytes becomes "Peso".
void copyText(const std::string &text, char *buffer, int size)
{
    const size_t n = std::min(text.size(), size_t(size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

} // namespace

extern "C" {

int ConnectOPC(const char *machine, const char *server, int /*buffering*/)
{
    if (!server)
        return -1;
    auto definition = tagclient::findTagServer(server);
    if (!definition)
        return -1;
    // A machine name given by the caller takes precedence over the host in the file; the port,
    // unit and timeout still come from the file.
    const std::string host = (machine && *machine) ? std::string(machine) : definition->host;
    auto connection = std::make_shared<TagConnection>(std::move(*definition), host);
    // The constructor has already connected and probed, so a server that did not answer gets no
    // handle.
    if (!connection->ok())
        return -1;
    return TagConnections::instance().add(std::move(connection));
}

int AddOPCGroup(int connection, const char * /*name*/, int * /*updateRate*/,
                float * /*deadBand*/)
{
    // Rate and dead band come back as given: every read asks the PLC at once.
    const auto c = TagConnections::instance().find(connection);
    // The local shared pointer keeps the connection alive during the call, even if another thread
    // disconnects the handle.
    return c ? c->addGroup() : -1;
}

int NumberOfOPCItems(int connection)
{
    const auto c = TagConnections::instance().find(connection);
    return c ? c->itemCount() : -1;
}

int GetOPCItemName(int connection, int index, char *name, int size)
{
    if (!name || size <= 0)
        return -1;
    // Cleared before the lookup, so a failed call leaves an empty string rather than old text.
    name[0] = '\0';
    const auto c = TagConnections::instance().find(connection);
    std::string text;
    if (!c || !c->itemName(index, &text))
        return -1;
    copyText(text, name, size);
    return 0;
}

int AddOPCItem(int connection, int group, const char *name)
{
    const auto c = TagConnections::instance().find(connection);
    if (!c || !name)
        return -1;
    return c->addItem(group, name);
}

int ReadOPCItem(int connection, int group, int item, char *value, int valueSize,
                long long *timeStamp, int *quality)
{
    // Starts as bad so that each early return below reports it; good is set only once the value
    // has been copied.
    if (quality)
        *quality = TAGCLIENT_QUALITY_BAD;
    // Taken before the request, so a failed read also gets a time.
    if (timeStamp)
        *timeStamp = fileTimeNow();
    if (!value || valueSize <= 0)
        return -1;
    value[0] = '\0';
    const auto c = TagConnections::instance().find(connection);
    long long v = 0;
    if (!c || !c->read(group, item, &v))
        return -1;
    const std::string text = std::to_string(v);
    // A number cut short would be another number: refuse instead.
    if (text.size() + 1 > size_t(valueSize))
        return -1;
    copyText(text, value, valueSize);
    if (quality)
        *quality = TAGCLIENT_QUALITY_GOOD;
    return 0;
}

// The result stays in UTC. For 1970-01-01 the ticks make 134774 days, and 134774 - 109205 = 25569,
// that day's number in the date format.
double ConvertFileTimeToVBDate(long long fileTime)
{
    return double(fileTime) / FileTicksPerDay - FileTimeEpochDays;
}

int WriteOPCItem(int connection, int group, int item, const char *value, int flags)
{
    long long v = 0;
    // Flags other than 0 and text that is not a whole number are refused before the connection is
    // even looked up.
    if (flags != 0 || !parseValue(value, &v))
        return -1;
    const auto c = TagConnections::instance().find(connection);
    return c && c->write(group, item, v) ? 0 : -1;
}

int RemoveOPCItem(int connection, int group, int item)
{
    const auto c = TagConnections::instance().find(connection);
    return c && c->removeItem(group, item) ? 0 : -1;
}

// Removes the group's items too, so their handles fail from then on.
int RemoveOPCGroup(int connection, int group)
{
    const auto c = TagConnections::instance().find(connection);
    return c && c->removeGroup(group) ? 0 : -1;
}

// The handle leaves the table at once, so a second call with it returns -1.
int DisconnectOPC(int connection)
{
    // The connection closes when the last call still using it returns.
    return TagConnections::instance().take(connection) ? 0 : -1;
}

} // extern "C"
