#include "platform/text/FontMatcher.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/core/Errors.h"
#include "platform/text/FontMatchCache.h"
#include "platform/text/FontconfigPointers.h"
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

// A folder's name as XML text.
std::string XmlText(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

// The folders as a configuration: read before the system's, their faces win a tie of equally
// good matches (fontconfig prefers the folder named first). Their cache lives where the user's
// fontconfig keeps its own.
std::string FolderConfiguration(const FontFolders& folders) {
    std::string xml = "<?xml version=\"1.0\"?>\n<fontconfig>\n";
    for (const std::string& folder : folders.Folders) xml += "  <dir>" + XmlText(folder) + "</dir>\n";
    xml += "  <cachedir prefix=\"xdg\">fontconfig</cachedir>\n</fontconfig>\n";
    return xml;
}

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

struct FaceList::Source {
    FontSetPointer set;
    std::vector<FcPattern*> patterns;  // borrowed from set, parallel to the list's faces
};

namespace {

// The faces of the set that pass the filter, with the patterns they came from.
template <typename Filter>
FaceList Faces(FontSetPointer set, bool bold, bool italic, Filter wanted) {
    auto source = std::make_unique<FaceList::Source>();
    std::vector<FaceFile> faces;
    for (int i = 0; set && i < set->nfont; ++i) {
        FcPattern* pattern = set->fonts[i];
        const std::string path = GetString(pattern, FC_FILE);
        if (!wanted(pattern) || path.empty()) continue;
        FaceFile face;
        face.Path = path;
        face.Index = GetInteger(pattern, FC_INDEX, 0);
        face.SyntheticBold = bold && GetInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR) < FC_WEIGHT_DEMIBOLD;
        face.SyntheticItalic = italic && GetInteger(pattern, FC_SLANT, FC_SLANT_ROMAN) == FC_SLANT_ROMAN;
        faces.push_back(std::move(face));
        source->patterns.push_back(pattern);
    }
    if (!set) source.reset();
    else source->set = std::move(set);
    return FaceList(std::move(source), std::move(faces));
}

}  // namespace

bool IsOutlineFace(const FaceFile& face) {
    // fontconfig marks a face as an outline face when FreeType finds it scalable. Asking FreeType
    // itself spares what fontconfig's reading of a file adds (its character and language tables),
    // which would cost a cached answer much of the time it saves.
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return false;
    FT_Face loaded = nullptr;
    const bool outline = FT_New_Face(library, face.Path.c_str(), face.Index, &loaded) == 0 && FT_IS_SCALABLE(loaded);
    FT_Done_FreeType(library);  // with the face
    return outline;
}

FaceList::FaceList(std::unique_ptr<Source> source, std::vector<FaceFile> faces)
    : source_(std::move(source)), faces_(std::move(faces)) {}

FaceList::FaceList(FaceFile face) { faces_.push_back(std::move(face)); }

FaceList::FaceList(FaceList&&) noexcept = default;
FaceList& FaceList::operator=(FaceList&&) noexcept = default;
FaceList::~FaceList() = default;

bool FaceList::HasChar(std::size_t i, char32_t codePoint) const {
    FcCharSet* charset = nullptr;
    if (FcPatternGetCharSet(source_->patterns[i], FC_CHARSET, 0, &charset) != FcResultMatch) return false;
    return FcCharSetHasChar(charset, codePoint);
}

struct FontMatcher::Configuration {
    struct Deleter {
        void operator()(FcConfig* config) const { FcConfigDestroy(config); }
    };
    std::unique_ptr<FcConfig, Deleter> config;
    FcConfig* get() const { return config.get(); }
};

const FaceList& FontMatcher::ColourFaces() {
    // Once made, the list never changes: its readers need no lock.
    const std::lock_guard<std::mutex> lock(lock_);
    if (colourFaces_) return *colourFaces_;
    FcConfig* config = Config().get();
    PatternPointer pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("emoji"));
    FcPatternAddBool(pattern.get(), FC_COLOR, FcTrue);
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    colourFaces_ = std::make_unique<FaceList>(
        Faces(FontSetPointer(FcFontSort(config, pattern.get(), FcFalse, nullptr, &result)), false, false, IsColour));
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

FontMatcher::FontMatcher(FontFolders folders) : folders_(std::move(folders)) { Config(); }

FontMatcher::~FontMatcher() = default;

bool FontMatcher::ConfigLoaded() const {
    const std::lock_guard<std::mutex> lock(lock_);
    return config_ != nullptr;
}

FontMatcher::Configuration& FontMatcher::Config() {
    if (config_) return *config_;
    auto loaded = std::make_unique<Configuration>();
    loaded->config.reset(FcConfigCreate());
    FcConfig* config = loaded->get();
    if (!config) throw OutOfResources(platmsg::NoFontConfiguration);
    FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(QuillonAliases), FcTrue);
    if (!folders_.Folders.empty()) {
        const std::string folders = FolderConfiguration(folders_);
        FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(folders.c_str()), FcTrue);
    }
    // A null name loads the system's default configuration file (or FONTCONFIG_FILE).
    if (folders_.SystemFonts) FcConfigParseAndLoad(config, nullptr, FcTrue);
    FcConfigBuildFonts(config);
    config_ = std::move(loaded);
    return *config_;
}

FaceList FontMatcher::Match(const std::string& family, bool bold, bool italic) {
    const std::lock_guard<std::mutex> lock(lock_);
    if (cache_ && !config_) {
        if (std::optional<FaceFile> face = cache_->Find(family, bold, italic)) return FaceList(std::move(*face));
    }
    FaceList faces = MatchAllLocked(family, bold, italic);
    if (cache_) cache_->Store(Config().get(), family, bold, italic, faces[0]);
    return faces;
}

FaceList FontMatcher::MatchAll(const std::string& family, bool bold, bool italic) {
    const std::lock_guard<std::mutex> lock(lock_);
    return MatchAllLocked(family, bold, italic);
}

FaceList FontMatcher::MatchAllLocked(const std::string& family, bool bold, bool italic) {
    FcConfig* config = Config().get();
    PatternPointer pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());

    FcResult result = FcResultNoMatch;
    FontSetPointer set(FcFontSort(config, pattern.get(), FcTrue, nullptr, &result));
    if (!set) throw OutOfResources(platmsg::NoFontInstalled);
    FaceList faces = Faces(std::move(set), bold, italic, IsOutline);
    if (faces.Count() == 0) throw OutOfResources(platmsg::NoFontInstalled);
    return faces;
}

}  // namespace quillon
