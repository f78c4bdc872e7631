#pragma once
// The colours an animation's pictures have in the file: one palette for all of them, made as
// from every whole picture, and each picture mapped onto it as a reduction of that picture alone
// would map it, but over the region it changes only, wherever the mapping of a pixel does not
// depend on the rest of the picture.

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

#include "gif/AnimationBuilder.h"
#include "gif/AnimationPlan.h"
#include "reduce/IndexedBitmap.h"

namespace quillon {

class AnimationColours {
public:
    // Reads the colours of all the pictures (converting them to 24 bits) and makes the palette of
    // the image's ReductionMethod, ReductionBitCount, DitherKind and ExactColors; method None
    // keeps the colours.
    AnimationColours(const TGIFImage& image, std::vector<AnimationPicture>& pictures);

    // The next picture, which it consumes: the region of the screen its file colours may change
    // and those colours row by row, SeeThroughPixel where it lets the screen show through.
    Box Map(AnimationPicture& picture, std::vector<std::uint32_t>& colours);

private:
    // A group of colours whose index is the nearest of the first of them met: the pixels that
    // show one, by the order the mapping meets them, and the index they have now.
    struct Group {
        std::set<std::uint32_t> order;
        int index = -1;
    };

    std::size_t At(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }
    std::uint32_t MappingOrder(int x, int y) const;
    void Leave(int x, int y, std::uint32_t colour, std::vector<std::uint16_t>& touched);
    void Enter(int x, int y, std::uint32_t colour, std::vector<std::uint16_t>& touched);
    std::uint32_t FileColour(std::size_t p) const;
    void MapWhole(std::vector<std::uint32_t>& colours);

    const int width_, height_;
    std::size_t next_ = 0;  // the picture to come
    std::vector<std::unique_ptr<Bitmap>> masks_;
    std::uint8_t method_ = reduction::None;
    std::uint8_t ditherKind_ = 0;
    PaletteHandle palette_;
    std::optional<ColourIndices> indices_;
    // Kept for the whole screen where the mapping of a pixel depends on others: which pixels of
    // the latest picture let the screen show through, and (while groups are followed) its colours.
    std::vector<std::uint8_t> seeThrough_;
    std::vector<std::uint32_t> shown_;
    std::unordered_map<std::uint16_t, Group> groups_;
    std::unique_ptr<Bitmap> whole_;  // the latest picture, where every picture is mapped whole
};

}  // namespace quillon
