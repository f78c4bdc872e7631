#include "gif/AnimationBuilder.h"

#include <algorithm>
#include <map>
#include <optional>
#include <unordered_map>

#include "gif/AnimationPlan.h"
#include "gif/GIFExtension.h"
#include "gif/GIFMessages.h"
#include "gif/GIFSubImage.h"
#include "platform/core/Stream.h"
#include "reduce/DIB.h"
#include "reduce/GIFException.h"
#include "reduce/IndexedBitmap.h"

namespace quillon {

namespace {

constexpr std::uint32_t See = SeeThroughPixel;

struct ScreenSize {
    int Width = 0, Height = 0;
};

// Where a picture goes on the screen.
Box PlaceOf(const AnimationPicture& p) {
    return Box{p.Left, p.Top, p.Left + p.Picture->GetWidth(), p.Top + p.Picture->GetHeight()};
}

// The pixels a transparent picture lets through, as a mask row reader; null when it has none.
std::unique_ptr<Bitmap> SeeThroughMask(const Bitmap& picture) {
    return picture.GetTransparent() ? picture.CreateTransparencyMask() : nullptr;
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
std::vector<ColourUse> SurveyColours(std::vector<AnimationPicture>& pictures, ScreenSize size) {
    const std::size_t pixels = static_cast<std::size_t>(size.Width) * size.Height;
    std::vector<std::uint32_t> shown(pixels);
    std::vector<std::uint32_t> since(pixels);
    std::vector<ColourUse> uses;
    std::unordered_map<std::uint32_t, std::size_t> place;
    const auto met = [&](std::uint32_t colour) -> ColourUse& {
        const auto [it, added] = place.emplace(colour, uses.size());
        if (added) uses.push_back(ColourUse{colour, 0});
        return uses[it->second];
    };
    for (std::size_t k = 0; k < pictures.size(); ++k) {
        const Box box = PlaceOf(pictures[k]);
        TDIBReader reader(*pictures[k].Picture, PixelFormat::Bits24);
        for (int y = box.Top; y < box.Bottom; ++y) {
            const std::uint8_t* row = reader.RowAddress(y - box.Top);
            for (int x = box.Left; x < box.Right; ++x, row += 3) {
                const std::size_t p = static_cast<std::size_t>(y) * size.Width + x;
                const std::uint32_t colour = ColourOf(row);
                if (k > 0 && colour == shown[p]) continue;
                if (k > 0) uses[place.at(shown[p])].Hits += static_cast<std::int64_t>(k - since[p]);
                met(colour);
                shown[p] = colour;
                since[p] = static_cast<std::uint32_t>(k);
            }
        }
    }
    for (std::size_t p = 0; p < pixels; ++p)
        uses[place.at(shown[p])].Hits += static_cast<std::int64_t>(pictures.size() - since[p]);
    return uses;
}

// The colours each picture has in the file, over the region of the screen it changes. With
// indices that do not depend on where a colour stands, only the picture's own pixels are mapped;
// otherwise (error diffusion, a search that remembers its first answers) every picture is mapped
// whole, as a reduction of it alone would map it.
class FileColours {
public:
    FileColours(const TGIFImage& image, std::vector<AnimationPicture>& pictures, ScreenSize size) : size_(size) {
        for (AnimationPicture& p : pictures) masks_.push_back(SeeThroughMask(*p.Picture));
        if (image.ReductionMethod == reduction::None) return;
        method_ = image.ReductionMethod;
        ditherKind_ = image.DitherKind;
        const std::vector<ColourUse> uses = SurveyColours(pictures, size);
        palette_ = MakeSharedPalette(uses, image.ReductionMethod, image.ReductionBitCount);
        if (ditherKind_ == 0) indices_ = OrderFreeIndices(uses, *palette_, image.ReductionMethod);
        if (!indices_) {
            whole_ = std::make_unique<Bitmap>(size.Width, size.Height);
            whole_->SetPixelFormat(PixelFormat::Bits24);
            seeThrough_.assign(static_cast<std::size_t>(size.Width) * size.Height, 0);
        }
    }

    // The region the picture at index changes and its colours there, row by row.
    Box Map(AnimationPicture& picture, std::size_t index, std::vector<std::uint32_t>& colours) {
        const Box place = PlaceOf(picture);
        TDIBReader reader(*picture.Picture, PixelFormat::Bits24);
        Box region = place;
        colours.clear();
        if (whole_) {
            for (int y = place.Top; y < place.Bottom; ++y)
                std::copy_n(reader.RowAddress(y - place.Top), 3 * static_cast<std::size_t>(place.Width()),
                            whole_->ScanLine(y) + 3 * static_cast<std::size_t>(place.Left));
            region = Box{0, 0, size_.Width, size_.Height};
            MapWhole(colours);
            // What showed through beside the picture's place still does.
            MarkSeeThrough(seeThrough_, region, place, masks_[index].get(), false);
            for (std::size_t p = 0; p < colours.size(); ++p)
                if (seeThrough_[p] == See) colours[p] = See;
        } else {
            for (int y = place.Top; y < place.Bottom; ++y) {
                const std::uint8_t* row = reader.RowAddress(y - place.Top);
                for (int x = place.Left; x < place.Right; ++x, row += 3) {
                    const std::uint32_t colour = ColourOf(row);
                    colours.push_back(indices_ ? ColourOf(palette_->Entry(indices_->at(colour))) : colour);
                }
            }
            MarkSeeThrough(colours, region, place, masks_[index].get());
        }
        masks_[index].reset();
        picture.Picture.reset();
        return region;
    }

private:
    void MapWhole(std::vector<std::uint32_t>& colours) {
        Bitmap copy;
        copy.Assign(*whole_);
        const std::unique_ptr<Bitmap> indexed = MapToPalette(copy, *palette_, method_, ditherKind_);
        const bool indices = indexed && indexed->GetPixelFormat() == PixelFormat::Bits8;
        TDIBReader reader(indices ? *indexed : copy, indices ? PixelFormat::Bits8 : PixelFormat::Bits24);
        for (int y = 0; y < size_.Height; ++y) {
            const std::uint8_t* s = reader.RowAddress(y);
            for (int x = 0; x < size_.Width; ++x)
                colours.push_back(indices ? ColourOf(palette_->Entry(s[x])) : ColourOf(s + 3 * x));
        }
    }

    // Pixels of the picture's place that its mask lets through are See; with keepOthers, the
    // others there lose the mark.
    static void MarkSeeThrough(std::vector<std::uint32_t>& colours, const Box& region, const Box& place, Bitmap* mask,
                               bool keepOthers = true) {
        if (!mask && keepOthers) return;
        std::unique_ptr<TDIBReader> reader = mask ? std::make_unique<TDIBReader>(*mask, PixelFormat::Bits8) : nullptr;
        for (int y = place.Top; y < place.Bottom; ++y) {
            const std::uint8_t* m = reader ? reader->RowAddress(y - place.Top) : nullptr;
            std::uint32_t* d = &colours[static_cast<std::size_t>(y - region.Top) * region.Width() + (place.Left - region.Left)];
            for (int x = 0; x < place.Width(); ++x) {
                if (m && m[x] != 0) d[x] = See;
                else if (!keepOthers) d[x] = 0;
            }
        }
    }

    const ScreenSize size_;
    std::vector<std::unique_ptr<Bitmap>> masks_;
    std::uint8_t method_ = reduction::None;
    std::uint8_t ditherKind_ = 0;
    PaletteHandle palette_;
    std::optional<std::unordered_map<std::uint32_t, std::uint8_t>> indices_;
    std::unique_ptr<Bitmap> whole_;           // the latest picture, for mapping whole
    std::vector<std::uint32_t> seeThrough_;  // and which of its pixels show through (See)
};

// The pictures as frames of the file: in the colours they will have there, each cropped to
// the rectangle that changes.
std::vector<PlannedFrame> PlanFrames(const TGIFImage& image, std::vector<AnimationPicture>& pictures, ScreenSize size) {
    FileColours file(image, pictures, size);
    AnimationPlan plan(size.Width, size.Height);
    std::vector<std::uint32_t> colours;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const Box region = file.Map(pictures[i], i, colours);
        plan.Add(region, colours, pictures[i].Delay);
    }
    return plan.Finish();
}

int BitsFor(std::size_t colours) {
    int bits = 1;
    while ((std::size_t{1} << bits) < colours) ++bits;
    return bits;
}

// The colours of a set of pixels, the most used first, and whether a see-through entry is wanted:
// where pixels must show through, or where the entry costs no bit of depth.
struct ColourTable {
    std::vector<std::uint32_t> Colours;
    bool SeeThroughEntry = false;
    std::size_t Size() const { return Colours.size() + (SeeThroughEntry ? 1 : 0); }
};

ColourTable MakeColourTable(const std::map<std::uint32_t, std::size_t>& uses, bool seeThroughPixels) {
    std::vector<std::pair<std::uint32_t, std::size_t>> byUse(uses.begin(), uses.end());
    std::stable_sort(byUse.begin(), byUse.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    ColourTable table;
    for (const auto& [colour, count] : byUse) table.Colours.push_back(colour);
    const std::size_t n = table.Colours.size();
    table.SeeThroughEntry = seeThroughPixels || (n > 0 && n < MaxColors && BitsFor(n + 1) == BitsFor(n));
    return table;
}

void CountColours(const PlannedFrame& frame, std::map<std::uint32_t, std::size_t>& uses, bool& seeThrough) {
    for (const std::uint32_t c : frame.Target) {
        if (c == See) seeThrough = true;
        else ++uses[c];
    }
}

// The see-through entry comes first: most frames use it, and a frame whose indices are all small
// is coded with short codes.
void LoadMap(TGIFColorMap& map, const ColourTable& table) {
    if (table.SeeThroughEntry) map.Append(0);
    for (std::uint32_t c : table.Colours) map.Append(c);
}

std::int64_t EncodedSize(TGIFSubImage& frame) {
    MemoryStream bytes;
    frame.SaveToStream(bytes);
    return bytes.Size();
}

// Fills the frame's pixels from the plan; with leaveUnchanged, pixels the screen already shows
// take the see-through index. Returns whether any pixel has that index.
bool FillPixels(TGIFSubImage& frame, const PlannedFrame& plan,
                const std::unordered_map<std::uint32_t, std::uint8_t>& indexOf, int seeThroughIndex,
                bool leaveUnchanged) {
    bool any = false;
    const Box& r = plan.Rect;
    for (int y = 0; y < r.Bottom - r.Top; ++y) {
        std::uint8_t* d = frame.RowPointer(y);
        for (int x = 0; x < r.Width(); ++x) {
            const std::size_t p = static_cast<std::size_t>(y) * r.Width() + x;
            const std::uint32_t c = plan.Target[p];
            const bool seeThrough = c == See || (leaveUnchanged && c == plan.Before[p]);
            any |= seeThrough;
            *d++ = seeThrough ? static_cast<std::uint8_t>(seeThroughIndex) : indexOf.at(c);
        }
    }
    return any;
}

// The looping extension of the first frame: one play needs none, n plays repeat n - 1 times.
void AddLoopExtension(TGIFSubImage& frame, std::uint16_t plays) {
    if (plays == 1) return;
    auto loop = std::make_unique<TGIFAppExtNSLoop>(frame);
    loop->LoopCount = plays == 0 ? 0 : static_cast<std::uint16_t>(plays - 1);
    frame.ExtensionList.Add(std::move(loop));
}

void AddFrame(TGIFImage& image, const PlannedFrame& plan, const ColourTable& table, bool local, std::uint16_t plays) {
    auto owned = std::make_unique<TGIFSubImage>(&image);
    TGIFSubImage& frame = *owned;
    image.AddFrame(std::move(owned));
    const Box& r = plan.Rect;
    frame.SetBounds(static_cast<std::uint16_t>(r.Left), static_cast<std::uint16_t>(r.Top),
                    static_cast<std::uint16_t>(r.Right - r.Left), static_cast<std::uint16_t>(r.Bottom - r.Top));
    if (local) LoadMap(frame.LocalColorMap, table);

    frame.ShortestCodes = !local;
    const std::size_t first = table.SeeThroughEntry ? 1 : 0;
    std::unordered_map<std::uint32_t, std::uint8_t> indexOf;
    for (std::size_t i = 0; i < table.Colours.size(); ++i) indexOf[table.Colours[i]] = static_cast<std::uint8_t>(first + i);
    const int seeThroughIndex = table.SeeThroughEntry ? 0 : -1;

    bool usesSeeThrough = FillPixels(frame, plan, indexOf, seeThroughIndex, false);
    if (seeThroughIndex >= 0) {
        // Runs of the see-through index usually code shorter than the pixels they stand for, but
        // not always (a dither pattern that stays put): the smaller coding wins.
        const std::int64_t exact = EncodedSize(frame);
        const bool leftUnchanged = FillPixels(frame, plan, indexOf, seeThroughIndex, true);
        if (EncodedSize(frame) < exact) usesSeeThrough = leftUnchanged;
        else FillPixels(frame, plan, indexOf, seeThroughIndex, false);
    }

    if (image.Frames.Count() == 1) AddLoopExtension(frame, plays);
    auto control = std::make_unique<TGIFGraphicControlExtension>(frame);
    control->SetFrameDelay(plan.Delay);
    control->SetDisposalCode(plan.Disposal);
    if (usesSeeThrough) {
        control->SetTransparentFlag(true);
        control->SetTransparentIndex(seeThroughIndex);
    }
    frame.ExtensionList.Add(std::move(control));
}

}  // namespace

void AssignAnimation(TGIFImage& image, std::vector<AnimationPicture>& pictures, std::uint16_t plays) {
    image.Clear();
    if (pictures.empty()) return;
    const ScreenSize size{pictures[0].Picture->GetWidth(), pictures[0].Picture->GetHeight()};
    const std::vector<PlannedFrame> frames = PlanFrames(image, pictures, size);

    std::map<std::uint32_t, std::size_t> uses;
    bool seeThrough = false;
    for (const PlannedFrame& frame : frames) CountColours(frame, uses, seeThrough);
    const ColourTable global = MakeColourTable(uses, seeThrough);
    const bool local = global.Size() > MaxColors;
    if (!local) LoadMap(image.Header.GlobalColorMap, global);

    for (const PlannedFrame& frame : frames) {
        ColourTable table = global;
        if (local) {
            std::map<std::uint32_t, std::size_t> frameUses;
            bool frameSeeThrough = false;
            CountColours(frame, frameUses, frameSeeThrough);
            table = MakeColourTable(frameUses, frameSeeThrough);
            if (table.Size() > MaxColors) throw GIFException(gifmsg::ColorTableOverflow);
        }
        AddFrame(image, frame, table, local, plays);
    }
}

}  // namespace quillon
