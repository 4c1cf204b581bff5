#pragma once

#include "TagServerFile.h"

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

struct _modbus;

namespace tagclient {

// One open connection to a tag server: the Modbus TCP context, its groups and items. Every
// call takes the connection's lock, so two threads may share it (the station reads tags on
// its reading thread while the window writes the handshake flags).
class TagConnection
{
public:
    // Connects at once; ok() tells whether the server answered.
    TagConnection(TagServer server, const std::string &host);
    ~TagConnection();
    TagConnection(const TagConnection &) = delete;
    TagConnection &operator=(const TagConnection &) = delete;

    bool ok() const { return m_linked; }

    int addGroup();
    int itemCount() const;
    bool itemName(int index, std::string *name) const;
    int addItem(int group, const std::string &tagName);
    bool read(int group, int item, long long *value);
    bool write(int group, int item, long long value);
    bool removeItem(int group, int item);
    bool removeGroup(int group);

private:
    struct Item
    {
        int group = 0;
        const Tag *tag = nullptr;
    };

    // Reconnects after a broken link; false when the server still does not answer.
    bool link();
    void unlink();
    bool readTag(const Tag &tag, long long *value);
    const Item *findItem(int group, int item) const;

    mutable std::mutex m_mutex; // guards everything below and the Modbus context
    TagServer m_server;
    _modbus *m_ctx = nullptr;
    bool m_linked = false;
    int m_nextGroup = 1;
    int m_nextItem = 1;
    std::set<int> m_groups;
    std::map<int, Item> m_items;
};

// The process-wide table of open connections by handle.
class TagConnections
{
public:
    static TagConnections &instance();

    int add(std::shared_ptr<TagConnection> connection);
    std::shared_ptr<TagConnection> find(int handle) const;
    std::shared_ptr<TagConnection> take(int handle);

private:
    mutable std::mutex m_mutex; // guards the table, not the connections in it
    std::map<int, std::shared_ptr<TagConnection>> m_connections;
    int m_next = 1;
};

} // namespace tagclient
