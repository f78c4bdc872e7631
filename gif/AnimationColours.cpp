#include "gif/AnimationColours.h"

#include <algorithm>

#include "gif/AnimationRunLookup.h"
#include "gif/GIFImage.h"
#include "reduce/DIB.h"

namespace quillon {

namespace {

constexpr std::uint32_t See = SeeThroughPixel;

// Where a picture goes on the screen.
Box PlaceOf(const AnimationPicture& p) {
    return Box{p.Left, p.Top, p.Left + p.Picture->GetWidth(), p.Top + p.Picture->GetHeight()};
}

std::uint32_t ColourOf(const std::uint8_t* bgr) {
    return bgr[2] | (static_cast<std::uint32_t>(bgr[1]) << 8) | (static_cast<std::uint32_t>(bgr[0]) << 16);
}

std::uint32_t ColourOf(const PaletteEntry& e) {
    return e.Red | (static_cast<std::uint32_t>(e.Green) << 8) | (static_cast<std::uint32_t>(e.Blue) << 16);
}

// The colours of all pictures in the order a reader of every whole picture, one after another,
// meets them first, each with the number of pixels that show it over all pictures: what a colour
// tree fed with every whole picture is made of. Each pixel is counted once for the pictures it
// keeps its colour through. Reading converts the pictures to 24 bits.
std::vector<ColourUse> SurveyColours(std::vector<AnimationPicture>& pictures, int width, int height) {
    const std::size_t pixels = static_cast<std::size_t>(width) * height;
    std::vector<std::uint32_t> shown(pixels);
    std::vector<std::uint32_t> since(pixels);
    std::vector<ColourUse> uses;
    std::unordered_map<std::uint32_t, std::size_t> place;
    // Where a colour met before stands in uses; a new one is added at the end.
    auto placeOf = MakeRunLookup<std::size_t>([&](std::uint32_t colour) {
        const auto [at, added] = place.emplace(colour, uses.size());
        if (added) uses.push_back(ColourUse{colour, 0});
        return at->second;
    });
    // A changed pixel asks for the colour it leaves and the one it takes: each has its own last
    // answer, so that a run of like changes is answered without hashing. The colour left is always
    // known, so this one never adds.
    auto placeOfShown = placeOf;
    for (std::size_t k = 0; k < pictures.size(); ++k) {
        const Box box = PlaceOf(pictures[k]);
        TDIBReader reader(*pictures[k].Picture, PixelFormat::Bits24);
        for (int y = box.Top; y < box.Bottom; ++y) {
            const std::uint8_t* row = reader.RowAddress(y - box.Top);
            for (int x = box.Left; x < box.Right; ++x, row += 3) {
                const std::size_t p = static_cast<std::size_t>(y) * width + x;
                const std::uint32_t colour = ColourOf(row);
                if (k > 0 && colour == shown[p]) continue;
                if (k > 0) uses[placeOfShown(shown[p])].Hits += static_cast<std::int64_t>(k - since[p]);
                placeOf(colour);
                shown[p] = colour;
                since[p] = static_cast<std::uint32_t>(k);
            }
        }
    }
    for (std::size_t p = 0; p < pixels; ++p)
        uses[placeOf(shown[p])].Hits += static_cast<std::int64_t>(pictures.size() - since[p]);
    return uses;
}

// Calls visit(x, y, seeThrough) for each pixel of the picture's place, row by row.
template <typename Visit>
void ForEachMasked(const Box& place, Bitmap* mask, const Visit& visit) {
    std::unique_ptr<TDIBReader> reader = mask ? std::make_unique<TDIBReader>(*mask, PixelFormat::Bits8) : nullptr;
    for (int y = place.Top; y < place.Bottom; ++y) {
        const std::uint8_t* m = reader ? reader->RowAddress(y - place.Top) : nullptr;
        for (int x = place.Left; x < place.Right; ++x) visit(x, y, m != nullptr && m[x - place.Left] != 0);
    }
}

}  // namespace

AnimationColours::AnimationColours(const TGIFImage& image, std::vector<AnimationPicture>& pictures)
    : width_(pictures.at(0).Picture->GetWidth()), height_(pictures.at(0).Picture->GetHeight()) {
    for (AnimationPicture& p : pictures)
        masks_.push_back(p.Picture->GetTransparent() ? p.Picture->CreateTransparencyMask() : nullptr);
    if (image.ReductionMethod == reduction::None) return;
    method_ = image.ReductionMethod;
    ditherKind_ = image.DitherKind;
    const std::vector<ColourUse> uses = SurveyColours(pictures, width_, height_);
    palette_ = MakeSharedPalette(uses, image.ReductionMethod, image.ReductionBitCount, image.ExactColors);
    if (ditherKind_ == 0) indices_ = IndicesOfColours(uses, *palette_, image.ReductionMethod);
    const std::size_t pixels = static_cast<std::size_t>(width_) * height_;
    if (!indices_) {
        whole_ = std::make_unique<Bitmap>(width_, height_);
        whole_->SetPixelFormat(PixelFormat::Bits24);
    }
    if (!indices_ || !indices_->Nearest.empty()) seeThrough_.assign(pixels, 0);
    if (indices_ && !indices_->Nearest.empty()) shown_.assign(pixels, 0);
}

// Rows from the top, the first left to right and each next one the other way.
std::uint32_t AnimationColours::MappingOrder(int x, int y) const {
    return static_cast<std::uint32_t>(y) * width_ + (y % 2 == 0 ? x : width_ - 1 - x);
}

void AnimationColours::Leave(int x, int y, std::uint32_t colour, std::vector<std::uint16_t>& touched) {
    if (!indices_->Nearest.contains(colour)) return;
    touched.push_back(SearchGroup(colour));
    groups_[touched.back()].order.erase(MappingOrder(x, y));
}

void AnimationColours::Enter(int x, int y, std::uint32_t colour, std::vector<std::uint16_t>& touched) {
    if (!indices_->Nearest.contains(colour)) return;
    touched.push_back(SearchGroup(colour));
    groups_[touched.back()].order.insert(MappingOrder(x, y));
}

std::uint32_t AnimationColours::FileColour(std::size_t p) const {
    if (seeThrough_[p]) return See;
    const std::uint32_t colour = shown_[p];
    const auto fixed = indices_->Fixed.find(colour);
    const int index = fixed != indices_->Fixed.end() ? fixed->second : groups_.at(SearchGroup(colour)).index;
    return ColourOf(palette_->Entry(static_cast<std::size_t>(index)));
}

Box AnimationColours::Map(AnimationPicture& picture, std::vector<std::uint32_t>& colours) {
    const std::size_t index = next_++;
    const Box place = PlaceOf(picture);
    std::unique_ptr<Bitmap> mask = std::move(masks_[index]);
    TDIBReader reader(*picture.Picture, PixelFormat::Bits24);
    const auto colourAt = [&](int x, int y) { return ColourOf(reader.RowAddress(y - place.Top) + 3 * (x - place.Left)); };
    colours.clear();
    Box region = place;
    if (seeThrough_.empty()) {
        // Each pixel maps on its own.
        auto fileColour = MakeRunLookup<std::uint32_t>([this](std::uint32_t colour) {
            return indices_ ? ColourOf(palette_->Entry(indices_->Fixed.at(colour))) : colour;
        });
        ForEachMasked(place, mask.get(), [&](int x, int y, bool seeThrough) {
            colours.push_back(seeThrough ? See : fileColour(colourAt(x, y)));
        });
    } else if (whole_) {
        ForEachMasked(place, mask.get(), [&](int x, int y, bool seeThrough) { seeThrough_[At(x, y)] = seeThrough; });
        for (int y = place.Top; y < place.Bottom; ++y)
            std::copy_n(reader.RowAddress(y - place.Top), 3 * static_cast<std::size_t>(place.Width()),
                        whole_->ScanLine(y) + 3 * static_cast<std::size_t>(place.Left));
        region = Box{0, 0, width_, height_};
        MapWhole(colours);
    } else {
        // A group's pixels take the index of its first pixel's colour: when that changes, all of them may.
        std::vector<std::uint16_t> touched;
        ForEachMasked(place, mask.get(), [&](int x, int y, bool seeThrough) {
            const std::size_t p = At(x, y);
            seeThrough_[p] = seeThrough;
            const std::uint32_t colour = colourAt(x, y);
            if (index > 0 && colour == shown_[p]) return;
            if (index > 0) Leave(x, y, shown_[p], touched);
            Enter(x, y, colour, touched);
            shown_[p] = colour;
        });
        std::sort(touched.begin(), touched.end());
        touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
        for (const std::uint16_t key : touched) {
            Group& group = groups_.at(key);
            if (group.order.empty()) continue;
            const std::uint32_t first = *group.order.begin();
            const int y = static_cast<int>(first / width_), r = static_cast<int>(first % width_);
            const int nearest = indices_->Nearest.at(shown_[At(y % 2 == 0 ? r : width_ - 1 - r, y)]);
            if (nearest == group.index) continue;
            group.index = nearest;
            for (const std::uint32_t order : group.order) {
                const int gy = static_cast<int>(order / width_), gr = static_cast<int>(order % width_);
                region.Add(gy % 2 == 0 ? gr : width_ - 1 - gr, gy);
            }
        }
        for (int y = region.Top; y < region.Bottom; ++y)
            for (int x = region.Left; x < region.Right; ++x) colours.push_back(FileColour(At(x, y)));
    }
    picture.Picture.reset();
    return region;
}

void AnimationColours::MapWhole(std::vector<std::uint32_t>& colours) {
    Bitmap copy;
    copy.Assign(*whole_);
    std::vector<std::uint8_t> indices(static_cast<std::size_t>(width_) * height_);
    const bool mapped = MapToPalette(copy, *palette_, method_, ditherKind_, indices.data());
    TDIBReader reader(copy, PixelFormat::Bits24);
    for (int y = 0; y < height_; ++y) {
        const std::uint8_t* s = reader.RowAddress(y);
        for (int x = 0; x < width_; ++x) {
            const std::size_t p = At(x, y);
            colours.push_back(seeThrough_[p] ? See : mapped ? ColourOf(palette_->Entry(indices[p])) : ColourOf(s + 3 * x));
        }
    }
}

}  // namespace quillon
