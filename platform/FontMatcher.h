#pragma once
// Face lookup through fontconfig: the installed face that best stands in for a requested family
// and style, and the fallback faces to take characters from that it lacks.

#include <fontconfig/fontconfig.h>

#include <memory>
#include <string>
#include <vector>

namespace quillon {

struct FontSetDeleter {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};

struct FaceFile {
    std::string Path;
    int Index = 0;
    bool SyntheticBold = false;    // bold was asked for and the face is not bold
    bool SyntheticItalic = false;  // italic was asked for and the face is upright
};

// The outline faces for one request, best first; the first is the face itself, the others are
// fallbacks in fontconfig's order of preference.
class FaceList {
public:
    FaceList(std::unique_ptr<FcFontSet, FontSetDeleter> set, bool bold, bool italic);
    std::size_t Count() const { return faces_.size(); }
    const FaceFile& operator[](std::size_t i) const { return faces_[i]; }
    bool HasChar(std::size_t i, char32_t codePoint) const;

private:
    std::unique_ptr<FcFontSet, FontSetDeleter> set_;
    std::vector<FaceFile> faces_;
    std::vector<FcPattern*> patterns_;  // borrowed from set_, parallel to faces_
};

// Matches families against the installed fonts. The configuration is the system's, preceded by
// Quillon's own aliases, so that the faces Quillon names itself resolve the same on every machine
// whatever other fonts a package has brought along.
class FontMatcher {
public:
    // The matcher shared by every renderer of the process.
    static FontMatcher& Instance();
    FontMatcher();
    // Fails with OutOfResources when no outline font is installed at all.
    FaceList Match(const std::string& family, bool bold, bool italic) const;

private:
    struct ConfigDeleter {
        void operator()(FcConfig* config) const { FcConfigDestroy(config); }
    };
    std::unique_ptr<FcConfig, ConfigDeleter> config_;
};

}  // namespace quillon
