#include "platform/text/FontMatcher.h"

#include "platform/core/Errors.h"
#include "platform/text/FontMatchCache.h"
#include "platform/text/TextMessages.h"

namespace quillon {

namespace {

// Loaded before the system configuration, so these rules see the family exactly as asked and
// put the metric-compatible Liberation face in front of anything later rules add.
constexpr const char* QuillonAliases = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <match target="pattern">
    <test name="family" qual="first"><string>Times New Roman</string></test>
    <edit name="family" mode="prepend" binding="strong"><string>Liberation Serif</string></edit>
  </match>
  <match target="pattern">
    <test name="family" qual="first"><string>courier</string></test>
    <edit name="family" mode="prepend" binding="strong"><string>Liberation Mono</string></edit>
  </match>
</fontconfig>
)";

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};

std::string GetString(FcPattern* pattern, const char* object) {
    FcChar8* value = nullptr;  // points into the pattern; copied at once
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || value == nullptr) return {};
    return reinterpret_cast<const char*>(value);
}

int GetInteger(FcPattern* pattern, const char* object, int fallback) {
    int value = fallback;
    FcPatternGetInteger(pattern, object, 0, &value);
    return value;
}

bool IsOutline(FcPattern* pattern) {
    FcBool outline = FcFalse;
    return FcPatternGetBool(pattern, FC_OUTLINE, 0, &outline) == FcResultMatch && outline;
}

bool IsColour(FcPattern* pattern) {
    FcBool colour = FcFalse;
    return FcPatternGetBool(pattern, FC_COLOR, 0, &colour) == FcResultMatch && colour;
}

}  // namespace

void FaceList::Keep(FcPattern* pattern, bool bold, bool italic) {
    const std::string path = GetString(pattern, FC_FILE);
    if (path.empty()) return;
    FaceFile face;
    face.Path = path;
    face.Index = GetInteger(pattern, FC_INDEX, 0);
    face.SyntheticBold = bold && GetInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR) < FC_WEIGHT_DEMIBOLD;
    face.SyntheticItalic = italic && GetInteger(pattern, FC_SLANT, FC_SLANT_ROMAN) == FC_SLANT_ROMAN;
    faces_.push_back(std::move(face));
    patterns_.push_back(pattern);
}

FaceList::FaceList(std::unique_ptr<FcFontSet, FontSetDeleter> set, bool bold, bool italic) : set_(std::move(set)) {
    for (int i = 0; i < set_->nfont; ++i)
        if (IsOutline(set_->fonts[i])) Keep(set_->fonts[i], bold, italic);
}

FaceList FaceList::ColourFaces(std::unique_ptr<FcFontSet, FontSetDeleter> set) {
    FaceList list;
    list.set_ = std::move(set);
    for (int i = 0; list.set_ && i < list.set_->nfont; ++i)
        if (IsColour(list.set_->fonts[i])) list.Keep(list.set_->fonts[i], false, false);
    return list;
}

FaceList::FaceList(FaceFile face) { faces_.push_back(std::move(face)); }

bool FaceList::HasChar(std::size_t i, char32_t codePoint) const {
    FcCharSet* charset = nullptr;
    if (FcPatternGetCharSet(patterns_[i], FC_CHARSET, 0, &charset) != FcResultMatch) return false;
    return FcCharSetHasChar(charset, codePoint);
}

const FaceList& FontMatcher::ColourFaces() {
    if (colourFaces_) return *colourFaces_;
    FcConfig* config = Config();
    std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("emoji"));
    FcPatternAddBool(pattern.get(), FC_COLOR, FcTrue);
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    colourFaces_ = std::make_unique<FaceList>(
        FaceList::ColourFaces(std::unique_ptr<FcFontSet, FontSetDeleter>(FcFontSort(config, pattern.get(), FcFalse, nullptr, &result))));
    return *colourFaces_;
}

FontMatcher& FontMatcher::Instance() {
    static FontMatcher matcher(FontMatchCache::DefaultFile());
    return matcher;
}

FontMatcher::FontMatcher(std::optional<std::filesystem::path> cacheFile) {
    if (cacheFile) cache_ = std::make_unique<FontMatchCache>(*cacheFile);
    else Config();
}

FontMatcher::~FontMatcher() = default;

FcConfig* FontMatcher::Config() {
    if (config_) return config_.get();
    config_.reset(FcConfigCreate());
    if (!config_) throw OutOfResources(platmsg::NoFontConfiguration);
    FcConfigParseAndLoadFromMemory(config_.get(), reinterpret_cast<const FcChar8*>(QuillonAliases), FcTrue);
    // A null name loads the system's default configuration file (or FONTCONFIG_FILE).
    FcConfigParseAndLoad(config_.get(), nullptr, FcTrue);
    FcConfigBuildFonts(config_.get());
    return config_.get();
}

FaceList FontMatcher::Match(const std::string& family, bool bold, bool italic) {
    if (cache_ && !ConfigLoaded()) {
        if (std::optional<FaceFile> face = cache_->Find(family, bold, italic)) return FaceList(std::move(*face));
    }
    FaceList faces = MatchAll(family, bold, italic);
    if (cache_) cache_->Store(Config(), family, bold, italic, faces[0]);
    return faces;
}

FaceList FontMatcher::MatchAll(const std::string& family, bool bold, bool italic) {
    FcConfig* config = Config();
    std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());

    FcResult result = FcResultNoMatch;
    std::unique_ptr<FcFontSet, FontSetDeleter> set(FcFontSort(config, pattern.get(), FcTrue, nullptr, &result));
    if (!set) throw OutOfResources(platmsg::NoFontInstalled);
    FaceList faces(std::move(set), bold, italic);
    if (faces.Count() == 0) throw OutOfResources(platmsg::NoFontInstalled);
    return faces;
}

}  // namespace quillon
