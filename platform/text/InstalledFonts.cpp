#include "platform/text/InstalledFonts.h"

#include <fontconfig/fontconfig.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/text/FontconfigPointers.h"

namespace quillon {

namespace {

struct ObjectSetDeleter {
    void operator()(FcObjectSet* set) const { FcObjectSetDestroy(set); }
};

// TrueType outlines, or OpenType ones in CFF form.
bool HasTrueTypeFormat(FcPattern* font) {
    FcChar8* format = nullptr;
    if (FcPatternGetString(font, FC_FONTFORMAT, 0, &format) != FcResultMatch) return false;
    const char* text = reinterpret_cast<const char*>(format);
    return std::strcmp(text, "TrueType") == 0 || std::strcmp(text, "CFF") == 0;
}

// fontconfig may bring its default configuration up to date while it lists it, and promises
// nothing of two threads doing so at once.
std::mutex listing;

}  // namespace

std::vector<InstalledFontFamily> InstalledFontFamilies() {
    const std::lock_guard<std::mutex> lock(listing);
    // One entry per family and format is all that is asked for, so no font file is opened.
    const PatternPointer all(FcPatternCreate());
    const std::unique_ptr<FcObjectSet, ObjectSetDeleter> wanted(FcObjectSetBuild(FC_FAMILY, FC_FONTFORMAT, nullptr));
    const FontSetPointer fonts(FcFontList(nullptr, all.get(), wanted.get()));
    std::vector<InstalledFontFamily> families;
    if (!fonts) return families;
    std::unordered_map<std::string, std::size_t> indexByName;
    for (int i = 0; i < fonts->nfont; ++i) {
        FcChar8* family = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch) continue;
        const std::string name(reinterpret_cast<const char*>(family));
        const auto [entry, added] = indexByName.try_emplace(name, families.size());
        if (added) families.push_back({name, false});
        if (HasTrueTypeFormat(fonts->fonts[i])) families[entry->second].TrueType = true;
    }
    return families;
}

}  // namespace quillon
