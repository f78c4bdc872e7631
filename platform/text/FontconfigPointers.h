#pragma once
// Owning pointers to fontconfig's objects, for the files of this folder that talk to fontconfig.

#include <fontconfig/fontconfig.h>

#include <memory>

namespace quillon {

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};

using PatternPointer = std::unique_ptr<FcPattern, PatternDeleter>;
using FontSetPointer = std::unique_ptr<FcFontSet, FontSetDeleter>;

}  // namespace quillon
