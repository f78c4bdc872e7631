/*
 * Looks up a loaded face by everything that affects its loading, and loads it on first request; a
 * failed load stores nothing.
 */
#include "platform/text/SharedFaces.h"

namespace quillon {

LoadedFace& SharedFaces::Find(const FaceFile& file, bool colour, int pixelSize) {
    const Key key{file.Path, file.Index, file.SyntheticBold, file.SyntheticItalic, colour, pixelSize};
    auto known = faces_.find(key);
    if (known == faces_.end()) {
        std::unique_ptr<LoadedFace> face =
            colour ? LoadColourFace(library_, file, pixelSize) : LoadOutlineFace(library_, file, pixelSize);
        // Clear does not reset the count, so later faces get fresh numbers.
        face->number = ++loaded_;
        known = faces_.emplace(key, std::move(face)).first;
    }
    return *known->second;
}

}  // namespace quillon
