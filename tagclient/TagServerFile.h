#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tagclient {

// How a tag's value sits in the PLC's holding registers.
enum class TagType {
    Word,  // one register, 0..65535 (the default)
    Int,   // one register, -32768..32767
    DInt,  // two registers, high word first, -2147483648..2147483647
};

struct Tag
{
    std::string name;
    int address = 0;
    TagType type = TagType::Word;

    int registerCount() const { return type == TagType::DInt ? 2 : 1; }
};

// One tag server: where it listens and the tags it offers, in the file's order.
struct TagServer
{
    std::string name;
    std::string host = "127.0.0.1";
    int port = 502;
    int unit = 1;
    int timeoutMs = 1000;
    std::vector<Tag> tags;

    const Tag *find(const std::string &tagName) const;
};

// Parses the text of a tag server file. Lines that do not parse are reported in `errors`
// (line number and reason) and skipped; the rest of the file still counts.
std::vector<TagServer> parseTagServers(const std::string &text,
                                       std::vector<std::string> *errors = nullptr);

// The file in use: $TORVA_TAGSERVERS, else tagservers.conf beside this library, beside the
// running executable, or /etc/torva/tagservers.conf; the first that exists.
std::string tagServerFilePath();

// The named server (matched without regard to case) from the file in use.
std::optional<TagServer> findTagServer(const std::string &name);

} // namespace tagclient
