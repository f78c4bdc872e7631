#pragma once
// The faces a renderer holds loaded: one per font file, index, synthesised style, kind and pixel
// size, shared by every font whose name resolves to it (in a batch, many names of one file), so
// that each file is loaded, sized and shaped with (HarfBuzz's shape plans) once.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "platform/text/LoadedFace.h"

namespace quillon {

class SharedFaces {
public:
    explicit SharedFaces(FT_Library library) : library_(library) {}

    // The file's outline or colour face at the size, loaded the first time (failing as
    // LoadOutlineFace and LoadColourFace do).
    LoadedFace& Outline(const FaceFile& file, int pixelSize) { return Find(file, false, pixelSize); }
    LoadedFace& Colour(const FaceFile& file, int pixelSize) { return Find(file, true, pixelSize); }

    std::size_t Count() const { return faces_.size(); }
    // Drops every face: nothing that points to one may be used after.
    void Clear() { faces_.clear(); }

private:
    LoadedFace& Find(const FaceFile& file, bool colour, int pixelSize);

    using Key = std::tuple<std::string, int, bool, bool, bool, int>;  // path, index, bold, italic, colour, size
    FT_Library library_;
    std::map<Key, std::unique_ptr<LoadedFace>> faces_;
    std::uint64_t loaded_ = 0;
};

}  // namespace quillon
