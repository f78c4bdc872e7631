#include "platform/core/ExtendedAttributes.h"

#include <sys/types.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quillon {

namespace {

using Attributes = std::map<std::string, std::string>;

// Asks for a list or a value of unknown length: its length first, then the bytes, again while it
// grows in between. Empty when there is none.
template <typename Get>
std::optional<std::string> Fetch(Get get) {
    for (;;) {
        const ssize_t length = get(nullptr, 0);
        if (length < 0) return std::nullopt;
        std::string bytes(static_cast<std::size_t>(length), '\0');
        if (length == 0) return bytes;
        const ssize_t got = get(bytes.data(), bytes.size());
        if (got >= 0) {
            bytes.resize(static_cast<std::size_t>(got));
            return bytes;
        }
        if (errno != ERANGE) return std::nullopt;
    }
}

// All the attributes the process can see; nullopt when one of them cannot be read. A file system
// without attributes has none.
std::optional<Attributes> Read(int fd) {
    const std::optional<std::string> names = Fetch([fd](char* list, std::size_t size) { return ::flistxattr(fd, list, size); });
    if (!names) {
        if (errno == ENOTSUP) return Attributes();
        return std::nullopt;
    }
    Attributes attributes;
    for (std::size_t at = 0; at < names->size(); at += std::strlen(names->c_str() + at) + 1) {
        const char* name = names->c_str() + at;
        const std::optional<std::string> value =
            Fetch([fd, name](char* bytes, std::size_t size) { return ::fgetxattr(fd, name, bytes, size); });
        if (value) {
            attributes.emplace(name, *value);
        } else if (errno != ENODATA) {  // one removed since the list was read is no longer there to keep
            return std::nullopt;
        }
    }
    return attributes;
}

}  // namespace

bool CopyExtendedAttributes(int from, int to) {
    const std::optional<Attributes> old = Read(from), fresh = Read(to);
    if (!old || !fresh) return false;
    for (const auto& [name, value] : *fresh) {
        if (!old->contains(name) && ::fremovexattr(to, name.c_str()) != 0) return false;
    }
    for (const auto& [name, value] : *old) {
        // One the new file already has alike (a security label the system gave it) is left be:
        // setting it anew may need a privilege that keeping it does not.
        if (const auto same = fresh->find(name); same != fresh->end() && same->second == value) continue;
        if (::fsetxattr(to, name.c_str(), value.data(), value.size(), 0) != 0) return false;
    }
    return true;
}

}  // namespace quillon
