#pragma once
// Face lookup through fontconfig: the installed face that best stands in for a requested family
// and style, and the fallback faces to take characters from that it lacks.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace quillon {

struct FaceFile {
    std::string Path;
    int Index = 0;
    bool SyntheticBold = false;    // bold was asked for and the face is not bold
    bool SyntheticItalic = false;  // italic was asked for and the face is upright
    bool operator==(const FaceFile&) const = default;
};

// Whether the face is one the matcher would choose: an outline face, as fontconfig would mark it;
// false for a file that holds no such face. A face named by anything but the matcher (such as a
// cache file) is checked so.
bool IsOutlineFace(const FaceFile& face);

// The outline faces for one request, best first; the first is the face itself, the others are
// fallbacks in fontconfig's order of preference. A list remembered from an earlier run holds the
// face alone and is not Complete: its fallbacks come from FontMatcher::MatchAll when needed.
class FaceList {
public:
    // The fontconfig font set the faces were chosen from; only the matcher makes one.
    struct Source;

    FaceList(std::unique_ptr<Source> source, std::vector<FaceFile> faces);
    explicit FaceList(FaceFile face);
    FaceList(FaceList&&) noexcept;
    FaceList& operator=(FaceList&&) noexcept;
    ~FaceList();

    std::size_t Count() const { return faces_.size(); }
    const FaceFile& operator[](std::size_t i) const { return faces_[i]; }
    bool HasChar(std::size_t i, char32_t codePoint) const;
    bool Complete() const { return source_ != nullptr; }

private:
    std::unique_ptr<Source> source_;
    std::vector<FaceFile> faces_;
};

class FontMatchCache;

// Fonts a caller brings along: the faces of these folders, preferred to the system's faces of the
// same family, or the only faces there are (SystemFonts false), so that output does not depend
// on what the machine has installed.
struct FontFolders {
    std::vector<std::string> Folders;
    bool SystemFonts = true;
};

// Matches families against the installed fonts. The configuration is the system's, preceded by
// Quillon's own aliases, so that the faces Quillon names itself resolve the same on every machine
// whatever other fonts a package has brought along. Any number of threads may ask at once: one
// lock covers the configuration, the cache and the colour faces (fontconfig promises nothing of a
// configuration shared between threads). The lists it hands out are the caller's own; the
// patterns they read are fontconfig's, which it counts atomically and nobody changes.
class FontMatcher {
public:
    // The matcher shared by every renderer of the process, with the user's match cache.
    static FontMatcher& Instance();
    // Without a cache file the configuration is read at once; with one, only when an answer is
    // not in the cache.
    explicit FontMatcher(std::optional<std::filesystem::path> cacheFile = std::nullopt);
    // A matcher of its own folders, without a match cache; the configuration is read at once.
    explicit FontMatcher(FontFolders folders);
    ~FontMatcher();
    // The faces for a request; from the cache, only the face itself (not Complete). Fails with
    // OutOfResources when no outline font is installed at all.
    FaceList Match(const std::string& family, bool bold, bool italic);
    // The complete list, fallbacks included.
    FaceList MatchAll(const std::string& family, bool bold, bool italic);
    // The installed colour faces, the emoji faces first; looked up once. Empty when there are none.
    const FaceList& ColourFaces();
    // Whether the font configuration has been read (it is what a cached answer saves).
    bool ConfigLoaded() const;

private:
    struct Configuration;  // fontconfig's, read when first needed
    // These expect the lock held.
    Configuration& Config();
    FaceList MatchAllLocked(const std::string& family, bool bold, bool italic);

    mutable std::mutex lock_;
    std::unique_ptr<Configuration> config_;
    std::unique_ptr<FontMatchCache> cache_;
    std::unique_ptr<FaceList> colourFaces_;
    FontFolders folders_;
};

}  // namespace quillon
