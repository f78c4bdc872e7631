#include "gif/AnimationBuilder.h"

#include <algorithm>
#include <map>
#include <unordered_map>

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

// A screen pixel that shows what lies beneath (no GIF colour has the top byte set).
constexpr std::uint32_t See = 0xFF000000;
constexpr std::uint8_t KeepDisposal = 1;
constexpr std::uint8_t ClearDisposal = 2;

using Screen = std::vector<std::uint32_t>;

struct Box {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;  // right and bottom exclusive
    bool Empty() const { return Right <= Left || Bottom <= Top; }
    void Add(int x, int y) {
        if (Empty()) {
            *this = Box{x, y, x + 1, y + 1};
            return;
        }
        Left = std::min(Left, x), Top = std::min(Top, y);
        Right = std::max(Right, x + 1), Bottom = std::max(Bottom, y + 1);
    }
    void Add(const Box& other) {
        if (other.Empty()) return;
        Add(other.Left, other.Top);
        Add(other.Right - 1, other.Bottom - 1);
    }
};

struct PlannedFrame {
    Screen Target;  // what the screen shows once the frame is drawn
    std::uint16_t Delay = 0;
    Box Rect;
    std::uint8_t Disposal = KeepDisposal;
};

struct ScreenSize {
    int Width = 0, Height = 0;
};

// The pixels a transparent picture lets through, as a mask row reader; null when it has none.
std::unique_ptr<Bitmap> SeeThroughMask(const Bitmap& picture) {
    return picture.GetTransparent() ? picture.CreateTransparencyMask() : nullptr;
}

void MarkSeeThrough(Screen& screen, Bitmap* mask, ScreenSize size) {
    if (!mask) return;
    TDIBReader reader(*mask, PixelFormat::Bits8);
    for (int y = 0; y < size.Height; ++y) {
        const std::uint8_t* m = reader.RowAddress(y);
        for (int x = 0; x < size.Width; ++x)
            if (m[x] != 0) screen[static_cast<std::size_t>(y) * size.Width + x] = See;
    }
}

// The pictures in the colours they will have in the file.
std::vector<PlannedFrame> ReducePictures(const TGIFImage& image, std::vector<AnimationPicture>& pictures,
                                         ScreenSize size) {
    std::vector<std::unique_ptr<Bitmap>> masks;
    std::vector<Bitmap*> sources;
    for (AnimationPicture& p : pictures) {
        masks.push_back(SeeThroughMask(*p.Picture));
        sources.push_back(p.Picture.get());
    }
    const bool reduce = image.ReductionMethod != reduction::None;
    const PaletteHandle palette = reduce ? MakeSharedPalette(sources, image.ReductionMethod, image.ReductionBitCount,
                                                           image.ExactColors)
                                         : PaletteHandle();
    std::vector<PlannedFrame> frames;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        Bitmap& picture = *pictures[i].Picture;
        PlannedFrame frame;
        frame.Delay = pictures[i].Delay;
        frame.Target.resize(static_cast<std::size_t>(size.Width) * size.Height);
        std::unique_ptr<Bitmap> indexed;
        if (reduce) indexed = MapToPalette(picture, *palette, image.ReductionMethod, image.DitherKind);
        const bool indices = indexed && indexed->GetPixelFormat() == PixelFormat::Bits8;
        TDIBReader reader(indices ? *indexed : picture, indices ? PixelFormat::Bits8 : PixelFormat::Bits24);
        for (int y = 0; y < size.Height; ++y) {
            const std::uint8_t* s = reader.RowAddress(y);
            std::uint32_t* d = &frame.Target[static_cast<std::size_t>(y) * size.Width];
            for (int x = 0; x < size.Width; ++x) {
                if (indices) {
                    const PaletteEntry& e = palette->Entry(s[x]);
                    d[x] = e.Red | (static_cast<std::uint32_t>(e.Green) << 8) | (static_cast<std::uint32_t>(e.Blue) << 16);
                } else {
                    d[x] = s[3 * x + 2] | (static_cast<std::uint32_t>(s[3 * x + 1]) << 8) |
                           (static_cast<std::uint32_t>(s[3 * x]) << 16);
                }
            }
        }
        MarkSeeThrough(frame.Target, masks[i].get(), size);
        pictures[i].Picture.reset();
        masks[i].reset();
        if (!frames.empty() && frames.back().Target == frame.Target) {
            frames.back().Delay = static_cast<std::uint16_t>(std::min(0xFFFF, frames.back().Delay + frame.Delay));
            continue;
        }
        frames.push_back(std::move(frame));
    }
    return frames;
}

// Pixels the screen shows opaque before and must let through after: the earlier frame has to
// clear them when it is disposed.
Box ClearedPixels(const Screen& before, const Screen& after, ScreenSize size) {
    Box box;
    for (int y = 0; y < size.Height; ++y)
        for (int x = 0; x < size.Width; ++x) {
            const std::size_t p = static_cast<std::size_t>(y) * size.Width + x;
            if (before[p] != See && after[p] == See) box.Add(x, y);
        }
    return box;
}

// The screen a frame is drawn onto: the one before it, disposed.
Screen ScreenBefore(const std::vector<PlannedFrame>& frames, std::size_t index, ScreenSize size) {
    if (index == 0) return Screen(static_cast<std::size_t>(size.Width) * size.Height, See);
    const PlannedFrame& previous = frames[index - 1];
    Screen screen = previous.Target;
    if (previous.Disposal == ClearDisposal) {
        for (int y = previous.Rect.Top; y < previous.Rect.Bottom; ++y)
            std::fill_n(&screen[static_cast<std::size_t>(y) * size.Width + previous.Rect.Left],
                        previous.Rect.Right - previous.Rect.Left, See);
    }
    return screen;
}

// Chooses each frame's rectangle and the disposal of the frame before it.
void PlanRectangles(std::vector<PlannedFrame>& frames, ScreenSize size) {
    frames[0].Rect = Box{0, 0, size.Width, size.Height};
    for (std::size_t i = 1; i < frames.size(); ++i) {
        PlannedFrame& previous = frames[i - 1];
        const Box cleared = ClearedPixels(previous.Target, frames[i].Target, size);
        if (!cleared.Empty()) {
            previous.Rect.Add(cleared);
            previous.Disposal = ClearDisposal;
        }
        const Screen before = ScreenBefore(frames, i, size);
        Box changed;
        for (int y = 0; y < size.Height; ++y)
            for (int x = 0; x < size.Width; ++x) {
                const std::size_t p = static_cast<std::size_t>(y) * size.Width + x;
                if (before[p] != frames[i].Target[p]) changed.Add(x, y);
            }
        // A frame has at least one pixel; drawing the one the screen already shows changes nothing.
        frames[i].Rect = changed.Empty() ? Box{0, 0, 1, 1} : changed;
    }
    // Viewers that keep the screen when they start the next play see the first frame drawn over the last.
    if (frames.size() > 1) {
        PlannedFrame& last = frames.back();
        const Box cleared = ClearedPixels(last.Target, frames.front().Target, size);
        if (!cleared.Empty()) {
            last.Rect.Add(cleared);
            last.Disposal = ClearDisposal;
        }
    }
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

void CountColours(const PlannedFrame& frame, const Box& box, ScreenSize size, std::map<std::uint32_t, std::size_t>& uses,
                  bool& seeThrough) {
    for (int y = box.Top; y < box.Bottom; ++y)
        for (int x = box.Left; x < box.Right; ++x) {
            const std::uint32_t c = frame.Target[static_cast<std::size_t>(y) * size.Width + x];
            if (c == See) seeThrough = true;
            else ++uses[c];
        }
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
    for (PlannedFrame& frame : frames) std::replace(frame.Target.begin(), frame.Target.end(), gone->first, nearest->first);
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

// Fills the frame's pixels from the plan; with leaveUnchanged, pixels the screen already shows
// take the see-through index. Returns whether any pixel has that index.
bool FillPixels(TGIFSubImage& frame, const PlannedFrame& plan, const Screen& before, ScreenSize size,
                const std::unordered_map<std::uint32_t, std::uint8_t>& indexOf, int seeThroughIndex,
                bool leaveUnchanged) {
    bool any = false;
    const Box& r = plan.Rect;
    for (int y = r.Top; y < r.Bottom; ++y) {
        std::uint8_t* d = frame.RowPointer(y - r.Top);
        for (int x = r.Left; x < r.Right; ++x) {
            const std::size_t p = static_cast<std::size_t>(y) * size.Width + x;
            const std::uint32_t c = plan.Target[p];
            const bool seeThrough = c == See || (leaveUnchanged && c == before[p]);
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

void AddFrame(TGIFImage& image, const PlannedFrame& plan, const Screen& before, ScreenSize size,
              const ColourTable& table, bool local, std::uint16_t plays) {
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

    bool usesSeeThrough = FillPixels(frame, plan, before, size, indexOf, seeThroughIndex, false);
    if (seeThroughIndex >= 0) {
        // Runs of the see-through index usually code shorter than the pixels they stand for, but
        // not always (a dither pattern that stays put): the smaller coding wins.
        const std::int64_t exact = EncodedSize(frame);
        const bool leftUnchanged = FillPixels(frame, plan, before, size, indexOf, seeThroughIndex, true);
        if (EncodedSize(frame) < exact) usesSeeThrough = leftUnchanged;
        else FillPixels(frame, plan, before, size, indexOf, seeThroughIndex, false);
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
    std::vector<PlannedFrame> frames = ReducePictures(image, pictures, size);
    PlanRectangles(frames, size);

    std::map<std::uint32_t, std::size_t> uses;
    bool seeThrough = false;
    for (const PlannedFrame& frame : frames) CountColours(frame, frame.Rect, size, uses, seeThrough);
    if (image.ReductionMethod != reduction::None && seeThrough && uses.size() == MaxColors)
        GiveUpOneColour(frames, uses, image.ExactColors);
    const ColourTable global = MakeColourTable(uses, seeThrough);
    const bool local = global.Size() > MaxColors;
    if (!local) LoadMap(image.Header.GlobalColorMap, global);

    for (std::size_t i = 0; i < frames.size(); ++i) {
        ColourTable table = global;
        if (local) {
            std::map<std::uint32_t, std::size_t> frameUses;
            bool frameSeeThrough = false;
            CountColours(frames[i], frames[i].Rect, size, frameUses, frameSeeThrough);
            table = MakeColourTable(frameUses, frameSeeThrough);
            if (table.Size() > MaxColors) throw GIFException(gifmsg::ColorTableOverflow);
        }
        AddFrame(image, frames[i], ScreenBefore(frames, i, size), size, table, local, plays);
    }
}

}  // namespace quillon
