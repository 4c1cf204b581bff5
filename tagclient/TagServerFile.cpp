/*
 * Finds the tag server file, parses its text into servers with their tags, and picks one server by
 * name. The parser works line by line: a [name] header starts a server and the entries after it
 * fill that server in. A bad line is skipped with a reason, but findTagServer passes no error
 * list, so there the reasons are dropped. Nothing is cached: each lookup reads the file again, so
 * an edit counts from the next lookup on.
 */
#include "TagServerFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace tagclient {

namespace {

std::string trim(const std::string &s)
{
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

std::string lower(std::string s)
{
    // The unsigned char parameter matters: tolower is undefined for the negative values a plain
    // char can hold.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// Accepts a decimal number only when it fills the whole trimmed text: "502" passes, "502x" stops
// at the x and is refused. On failure *out is untouched, so a bad port line leaves the port as it
// was, 502 by default.
bool toInt(const std::string &text, long lo, long hi, int *out)
{
    const std::string t = trim(text);
    if (t.empty())
        return false;
    char *end = nullptr;
    // strtol sets errno on overflow but does not clear it, so an older error would otherwise be
    // mistaken for one here.
    errno = 0;
    const long v = std::strtol(t.c_str(), &end, 10);
    if (errno || *end || v < lo || v > hi)
        return false;
    *out = int(v);
    return true;
}

// A missing type counts as Word, which lets a tag entry give just its address.
bool toType(const std::string &text, TagType *type)
{
    const std::string t = lower(trim(text));
    if (t.empty() || t == "word")
        *type = TagType::Word;
    else if (t == "int")
        *type = TagType::Int;
    else if (t == "dint")
        *type = TagType::DInt;
    else
        return false;
    return true;
}

bool exists(const std::string &path)
{
    struct stat st{};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string folderOf(const std::string &path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string libraryFolder()
{
    // dladdr names the loaded binary that holds this function: the shared library, or the program
    // itself if the code is linked into it.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&tagServerFilePath), &info) && info.dli_fname)
        return folderOf(info.dli_fname);
    return {};
}

std::string executableFolder()
{
    char buf[4096];
    // readlink does not end the text with a zero, so the length must come from n.
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return {};
    return folderOf(std::string(buf, size_t(n)));
}

} // namespace

// Compares the exact name, case included, unlike the server lookup. With duplicate names the first
// one in the file wins.
const Tag *TagServer::find(const std::string &tagName) const
{
    for (const Tag &t : tags) {
        if (t.name == tagName)
            return &t;
    }
    return nullptr;
}

std::vector<TagServer> parseTagServers(const std::string &text, std::vector<std::string> *errors)
{
    std::vector<TagServer> servers;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    auto fail = [&](const std::string &why) {
        if (errors)
            errors->push_back("line " + std::to_string(lineNo) + ": " + why);
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        // A '#' starts a comment anywhere in the line, so neither names nor values can contain
        // one.
        const auto hash = raw.find('#');
        const std::string line = trim(hash == std::string::npos ? raw : raw.substr(0, hash));
        if (line.empty())
            continue;
        if (line.front() == '[') {
            // The length test refuses "[]", which has no room for a name.
            if (line.back() != ']' || line.size() < 3) {
                fail("bad server header");
                continue;
            }
            TagServer s;
            s.name = trim(line.substr(1, line.size() - 2));
            servers.push_back(s);
            continue;
        }
        if (servers.empty()) {
            fail("entry before any [server]");
            continue;
        }
        TagServer &s = servers.back();
        const auto eq = line.find('=');
        if (eq == std::string::npos) {
            fail("no '='");
            continue;
        }
        const std::string key = trim(line.substr(0, eq));
        const std::string value = trim(line.substr(eq + 1));
        const std::string lkey = lower(key);
        if (lkey == "host") {
            if (value.empty())
                fail("empty host");
            else
                s.host = value;
        } else if (lkey == "port") {
            if (!toInt(value, 1, 65535, &s.port))
                fail("bad port");
        } else if (lkey == "unit") {
            if (!toInt(value, 0, 255, &s.unit))
                fail("bad unit");
        } else if (lkey == "timeout_ms") {
            if (!toInt(value, 1, 600000, &s.timeoutMs))
                fail("bad timeout_ms");
        } else if (lkey.rfind("tag ", 0) == 0 || lkey.rfind("tags ", 0) == 0) {
            // The character at index 3 tells "tags " from "tag ", whose lengths are 5 and 4. The
            // name is cut from key, not lkey, to keep its case.
            const bool array = lkey[3] == 's';
            const std::string name = trim(key.substr(array ? 5 : 4));
            std::istringstream words(value);
            std::string first, second, third;
            // A single tag reads "address type", an array "address count type"; words that are
            // missing stay empty.
            words >> first >> second >> third;
            Tag tag;
            tag.name = name;
            int count = 1;
            bool ok = !name.empty() && toInt(first, 0, 65535, &tag.address);
            if (ok && array) {
                ok = toInt(second, 1, 1000, &count) && toType(third, &tag.type);
            } else if (ok) {
                // A third word on a single tag is refused, so "tag A = 100 3 int" fails instead of
                // losing its count.
                ok = third.empty() && toType(second, &tag.type);
            }
            if (!ok) {
                fail("bad tag entry");
                continue;
            }
            // Tests the last register used: a DInt at 65534 ends at 65535 and passes, one at 65535
            // would need 65536 and fails.
            if (tag.address + count * tag.registerCount() - 1 > 65535) {
                fail("register beyond 65535");
                continue;
            }
            if (!array) {
                s.tags.push_back(tag);
                continue;
            }
            for (int i = 0; i < count; ++i) {
                Tag t = tag;
                t.name = name + "[" + std::to_string(i) + "]";
                // Elements are spaced by their register count: "tags A = 100 3 dint" gives A[0] at
                // 100, A[1] at 102 and A[2] at 104.
                t.address = tag.address + i * tag.registerCount();
                s.tags.push_back(t);
            }
        } else {
            fail("unknown key '" + key + "'");
        }
    }
    return servers;
}

std::string tagServerFilePath()
{
    // This path and the last fallback are returned without checking that the file exists, so the
    // caller must handle a failed open.
    if (const char *env = std::getenv("TORVA_TAGSERVERS"); env && *env)
        return env;
    const std::string name = "/tagservers.conf";
    for (const std::string &folder : {libraryFolder(), executableFolder()}) {
        if (!folder.empty() && exists(folder + name))
            return folder + name;
    }
    return "/etc/torva/tagservers.conf";
}

std::optional<TagServer> findTagServer(const std::string &name)
{
    std::ifstream file(tagServerFilePath());
    if (!file || name.empty())
        return std::nullopt;
    // A tag table is small; a file past this size is not one.
    constexpr std::streamsize limit = 4 * 1024 * 1024;
    // One byte more than the limit is requested, so a file of exactly 4 MiB passes and a longer
    // one shows itself by filling the extra byte.
    std::string text(size_t(limit) + 1, '\0');
    file.read(text.data(), limit + 1);
    if (file.gcount() > limit)
        return std::nullopt;
    text.resize(size_t(file.gcount()));
    const std::string wanted = lower(trim(name));
    for (TagServer &s : parseTagServers(text)) {
        // The first server with the name wins; a later section with the same name is not merged
        // into it.
        if (lower(s.name) == wanted)
            return std::move(s);
    }
    return std::nullopt;
}

} // namespace tagclient
