#pragma once
// A file that remembers which face fontconfig chose for a family and style, so that a later
// process can skip reading the whole font configuration (most of a one-image run's time).
//
// An answer is trusted only while nothing it depends on has changed: the configuration files
// fontconfig read and the folders they lie in, the places a user's configuration could appear,
// the font folders (a font installed or removed changes its folder), and the environment that
// fontconfig and the default language read. Anything else, a file that cannot be read, or one in
// another format, and the cache is simply not used. A remembered face whose file is gone, or
// that is no face the matcher would choose (the file is the user's to edit or damage), is
// forgotten and matched afresh.
//
// Used by the matcher alone, which hands it fontconfig's configuration; other code includes
// FontMatcher.h, which keeps fontconfig to itself.

#include <fontconfig/fontconfig.h>

#include <cstddef>
#include <cstdint>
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
    // The most answers the file keeps; the ones used longest ago go first.
    static constexpr std::size_t MaxEntries = 1024;

    // The cache for this environment under XDG_CACHE_HOME (or ~/.cache); none without either.
    static std::optional<std::filesystem::path> DefaultFile();

    // Reads the file; the cache starts empty when it is missing, unreadable or out of date.
    explicit FontMatchCache(std::filesystem::path file);
    // Writes what was learnt (see Save).
    ~FontMatchCache();
    FontMatchCache(const FontMatchCache&) = delete;
    FontMatchCache& operator=(const FontMatchCache&) = delete;

    // The face remembered for the request, if the cache holds one whose file is still there. The
    // file is looked at the first time a process asks: a batch asks for the same few faces on
    // every line, and fontconfig's own answers stay fixed for a process as well.
    std::optional<FaceFile> Find(const std::string& family, bool bold, bool italic);
    // Remembers a face chosen with the given configuration. Nothing is written yet: a process
    // that matches many families writes the file once, when it is done with the cache.
    void Store(FcConfig* config, const std::string& family, bool bold, bool italic, const FaceFile& face);
    // Writes the file again (atomically) when anything was learnt or forgotten since it was read;
    // a cache that cannot be written is left alone: it only costs time.
    void Save();

private:
    using Key = std::tuple<std::string, bool, bool>;
    struct Watched {
        std::string Path;
        std::string State;  // modification time and size, or "missing"
        bool operator==(const Watched&) const = default;
    };
    struct Entry {
        FaceFile Face;
        std::uint64_t LastUse = 0;  // larger is more recent
        bool Checked = false;       // this process has seen its file hold the face (not stored)
    };

    static std::vector<Watched> WatchedPaths(FcConfig* config);
    static std::string StateOf(const std::string& path);
    bool StillValid() const;
    void Load();
    void ForgetOldest();

    std::filesystem::path file_;
    std::vector<Watched> watched_;
    std::map<Key, Entry> faces_;
    std::uint64_t clock_ = 0;
    bool checkedAgainstConfig_ = false;  // watched_ describes the configuration this process read
    bool changed_ = false;
};

}  // namespace quillon
