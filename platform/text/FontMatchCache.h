#pragma once
// A file that remembers which face fontconfig chose for a family and style, so that a later
// process can skip reading the whole font configuration (most of a one-image run's time).
//
// An answer is trusted only while nothing it depends on has changed: the configuration files and
// folders that were read, the places a user's configuration could appear, the font folders (a
// font installed or removed changes its folder), and the environment that fontconfig and the
// default language read. Anything else, a file that cannot be read, or one in another format,
// and the cache is simply not used.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/text/FontMatcher.h"

namespace quillon {

class FontMatchCache {
public:
    // The cache for this environment under XDG_CACHE_HOME (or ~/.cache); none without either.
    static std::optional<std::filesystem::path> DefaultFile();

    // Reads the file; the cache starts empty when it is missing, unreadable or out of date.
    explicit FontMatchCache(std::filesystem::path file);

    // The first face remembered for the request, if the cache holds one and is still valid.
    std::optional<FaceFile> Find(const std::string& family, bool bold, bool italic) const;
    // Remembers a face chosen with the given configuration and writes the file again (atomically;
    // a cache that cannot be written is left alone: it only costs time).
    void Store(FcConfig* config, const std::string& family, bool bold, bool italic, const FaceFile& face);

private:
    using Key = std::tuple<std::string, bool, bool>;
    struct Watched {
        std::string Path;
        std::string State;  // modification time and size, or "missing"
        bool operator==(const Watched&) const = default;
    };

    static std::vector<Watched> WatchedPaths(FcConfig* config);
    static std::string StateOf(const std::string& path);
    bool StillValid() const;
    void Load();
    void Save() const;

    std::filesystem::path file_;
    std::vector<Watched> watched_;
    std::map<Key, FaceFile> faces_;
};

}  // namespace quillon
