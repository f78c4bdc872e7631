#include "gif/AnimationBuilder.h"

#include <algorithm>
#include <map>
#include <optional>
#include <unordered_map>

#include "gif/AnimationColours.h"
#include "gif/AnimationRunLookup.h"
#include "gif/AnimationPlan.h"
#include "gif/BitmapImport.h"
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

// The pictures as frames of the file: in the colours they will have there, each cropped to
// the rectangle that changes.
std::vector<PlannedFrame> PlanFrames(const TGIFImage& image, std::vector<AnimationPicture>& pictures, ScreenSize size) {
    AnimationColours file(image, pictures);
    AnimationPlan plan(size.Width, size.Height);
    std::vector<std::uint32_t> colours;
    for (AnimationPicture& picture : pictures) {
        const Box region = file.Map(picture, colours);
        plan.Add(region, colours, picture.Delay);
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

// Counted by hash, a lookup a run of one colour, and merged into the ordered count once a frame.
void CountColours(const PlannedFrame& frame, std::map<std::uint32_t, std::size_t>& uses, bool& seeThrough) {
    std::unordered_map<std::uint32_t, std::size_t> counts;
    const std::vector<std::uint32_t>& target = frame.Target;
    for (std::size_t p = 0, run = 0; p < target.size(); p += run) {
        const std::uint32_t c = target[p];
        for (run = 1; p + run < target.size() && target[p + run] == c;) ++run;
        if (c == See) seeThrough = true;
        else counts[c] += run;
    }
    for (const auto& [colour, count] : counts) uses[colour] += count;
}

// A table holds 256 entries and pixels that show through need one of their own. When reduced
// frames use 256 colours beside them, the colour the fewest pixels use takes the nearest of the
// others, as a still image's table gives up an entry for its transparency; a colour the image
// must keep exact goes only when nothing else can. The rectangles stay valid: a pixel that
// differed from the screen before may now be equal to it, and is drawn all the same.
void GiveUpOneColour(std::vector<PlannedFrame>& frames, std::map<std::uint32_t, std::size_t>& uses,
                     const std::vector<PaletteEntry>& exact) {
    auto gone = uses.end();
    for (int pass = 0; pass < 2 && gone == uses.end(); ++pass) {
        for (auto it = uses.begin(); it != uses.end(); ++it) {
            if ((pass == 0 && IsOneOf(it->first, exact)) || (gone != uses.end() && it->second >= gone->second)) continue;
            gone = it;
        }
    }
    const auto distance = [](std::uint32_t a, std::uint32_t b) {
        int sum = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
            sum += d * d;
        }
        return sum;
    };
    auto nearest = uses.end();
    for (auto it = uses.begin(); it != uses.end(); ++it) {
        if (it != gone && (nearest == uses.end() || distance(it->first, gone->first) < distance(nearest->first, gone->first)))
            nearest = it;
    }
    // Each frame holds the colour where it draws and where the screen showed it before: both
    // change, so that a pixel left as it was still compares equal.
    for (PlannedFrame& frame : frames) {
        std::replace(frame.Target.begin(), frame.Target.end(), gone->first, nearest->first);
        std::replace(frame.Before.begin(), frame.Before.end(), gone->first, nearest->first);
    }
    nearest->second += gone->second;
    uses.erase(gone);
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

// The index of each pixel of the plan's rectangle, row by row: one table lookup a run of one colour.
std::vector<std::uint8_t> IndicesOf(const PlannedFrame& plan, const std::unordered_map<std::uint32_t, std::uint8_t>& indexOf,
                                    int seeThroughIndex) {
    std::vector<std::uint8_t> indices(plan.Target.size());
    auto indexOfColour = MakeRunLookup<std::uint8_t>([&](std::uint32_t c) {
        return c == See ? static_cast<std::uint8_t>(seeThroughIndex) : indexOf.at(c);
    });
    for (std::size_t p = 0; p < indices.size(); ++p) indices[p] = indexOfColour(plan.Target[p]);
    return indices;
}

// Fills the frame's pixels with the indices; with leaveUnchanged, pixels the screen already shows
// take the see-through index. Returns whether any pixel has that index.
bool FillPixels(TGIFSubImage& frame, const PlannedFrame& plan, const std::vector<std::uint8_t>& indices,
                int seeThroughIndex, bool leaveUnchanged) {
    bool any = false;
    const Box& r = plan.Rect;
    for (int y = 0; y < r.Bottom - r.Top; ++y) {
        std::uint8_t* d = frame.RowPointer(y);
        for (int x = 0; x < r.Width(); ++x) {
            const std::size_t p = static_cast<std::size_t>(y) * r.Width() + x;
            const std::uint32_t c = plan.Target[p];
            const bool seeThrough = c == See || (leaveUnchanged && c == plan.Before[p]);
            any |= seeThrough;
            *d++ = seeThrough ? static_cast<std::uint8_t>(seeThroughIndex) : indices[p];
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
                    static_cast<std::uint16_t>(r.Right - r.Left), static_cast<std::uint16_t>(r.Bottom - r.Top),
                    false);  // FillPixels writes each one
    if (local) LoadMap(frame.LocalColorMap, table);

    frame.ShortestCodes = !local;
    const std::size_t first = table.SeeThroughEntry ? 1 : 0;
    std::unordered_map<std::uint32_t, std::uint8_t> indexOf;
    for (std::size_t i = 0; i < table.Colours.size(); ++i) indexOf[table.Colours[i]] = static_cast<std::uint8_t>(first + i);
    const int seeThroughIndex = table.SeeThroughEntry ? 0 : -1;

    const std::vector<std::uint8_t> indices = IndicesOf(plan, indexOf, seeThroughIndex);
    bool usesSeeThrough = FillPixels(frame, plan, indices, seeThroughIndex, false);
    if (seeThroughIndex >= 0) {
        // Runs of the see-through index usually code shorter than the pixels they stand for, but
        // not always (a dither pattern that stays put): the smaller coding wins.
        const std::int64_t exact = EncodedSize(frame);
        const bool leftUnchanged = FillPixels(frame, plan, indices, seeThroughIndex, true);
        if (EncodedSize(frame) < exact) usesSeeThrough = leftUnchanged;
        else FillPixels(frame, plan, indices, seeThroughIndex, false);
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
    std::vector<PlannedFrame> frames = PlanFrames(image, pictures, size);

    std::map<std::uint32_t, std::size_t> uses;
    bool seeThrough = false;
    for (const PlannedFrame& frame : frames) CountColours(frame, uses, seeThrough);
    if (image.ReductionMethod != reduction::None && seeThrough && uses.size() == MaxColors)
        GiveUpOneColour(frames, uses, image.ExactColors);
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
