#include "gif/BitmapImport.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "gif/GIFDefaults.h"
#include "gif/GIFExtension.h"
#include "gif/GIFImage.h"
#include "gif/GIFMessages.h"
#include "platform/core/Errors.h"
#include "platform/image/ImageMessages.h"
#include "platform/image/PixelCodec.h"
#include "reduce/DIB.h"
#include "reduce/GIFException.h"
#include "reduce/IndexedBitmap.h"

namespace quillon {

namespace {

constexpr int ProgressRowInterval = 32;
// A GIF frame states its width and height in 16 bits.
constexpr int MaxFrameSide = 0xFFFF;

void Report(const TGIFSubImage& frame, ProgressStage stage, int percent) {
    if (frame.OwnerImage) frame.OwnerImage->ReportProgress(&frame, stage, percent, false, gifmsg::Converting);
}

void ReportRow(const TGIFSubImage& frame, int y) {
    if (y % ProgressRowInterval == 0) Report(frame, ProgressStage::Running, RoundedPercent(y, frame.Height()));
}

// Indexed rows keep their indices, one byte each in the frame, and the bitmap's colour table
// becomes the frame's. unpackRow(source row, frame row, width) widens one row.
template <typename UnpackRow>
void ImportIndexedRows(TGIFSubImage& frame, const Bitmap& source, UnpackRow unpackRow) {
    frame.LocalColorMap.LoadFromPalette(source.GetPalette());
    const int width = frame.Width();
    for (int y = 0; y < frame.Height(); ++y) {
        ReportRow(frame, y);
        unpackRow(source.ScanLine(y), frame.RowPointer(y), width);
    }
}

// The colour table is built while reading: colours in order of first appearance. The last eight
// distinct colours are remembered so that runs of equal colours skip the table search.
void ImportTrueColorRows(TGIFSubImage& frame, TDIBReader& reader) {
    struct Slot {
        TColor Color = 0;
        std::int32_t Index = -1;
    };
    std::array<Slot, 8> recentColors{};
    int current = 0;
    for (int y = 0; y < frame.Height(); ++y) {
        ReportRow(frame, y);
        const std::uint8_t* s = reader.RowAddress(y);
        std::uint8_t* d = frame.RowPointer(y);
        for (int x = 0; x < frame.Width(); ++x, s += 3) {
            const TColor c = s[2] | (static_cast<TColor>(s[1]) << 8) | (static_cast<TColor>(s[0]) << 16);
            int slot = current;
            bool hit = false;
            while (recentColors[slot].Index != -1) {
                if (recentColors[slot].Color == c) {
                    d[x] = static_cast<std::uint8_t>(recentColors[slot].Index);
                    current = slot;
                    hit = true;
                    break;
                }
                slot = (slot + 7) % 8;
                if (slot == current) break;
            }
            if (hit) continue;
            const int index = frame.LocalColorMap.FindOrAppend(c);
            d[x] = static_cast<std::uint8_t>(index);
            current = (current + 1) % 8;
            recentColors[current] = Slot{c, index};
        }
    }
}

void ImportIndexedRows(TGIFSubImage& frame, const Bitmap& source) {
    switch (source.GetPixelFormat()) {
        case PixelFormat::Bits1:
            ImportIndexedRows(frame, source, [](const std::uint8_t* s, std::uint8_t* d, int width) {
                for (int x = 0; x < width; ++x) d[x] = (s[x >> 3] >> (7 - (x & 7))) & 1;
            });
            break;
        case PixelFormat::Bits4:
            ImportIndexedRows(frame, source, [](const std::uint8_t* s, std::uint8_t* d, int width) {
                for (int x = 0; x < width; ++x) d[x] = (x & 1) ? (s[x >> 1] & 0x0F) : (s[x >> 1] >> 4);
            });
            break;
        default:
            ImportIndexedRows(frame, source, [](const std::uint8_t* s, std::uint8_t* d, int width) {
                std::memcpy(d, s, static_cast<std::size_t>(width));
            });
            break;
    }
}

// The reduction maps the pixels straight into the frame's own buffer, and its palette, padded
// with black to 256 entries, becomes the frame's colour table.
// A picture used up gives back its rows only from this many pixels on: a smaller one's pages are
// taken again by the next allocation, and giving them back costs a page fault for each, and
// every other thread of the process a flush of its address translations.
constexpr std::size_t GiveBackFrom = 2'000'000;

// With usingUp, the rows of a large source give back their memory once mapped.
void ImportReducedRows(TGIFSubImage& frame, Bitmap& source, const Palette& palette, std::uint8_t method,
                       std::uint8_t ditherKind, bool usingUp) {
    usingUp = usingUp && static_cast<std::size_t>(source.GetWidth()) * static_cast<std::size_t>(source.GetHeight()) >= GiveBackFrom;
    const auto reportRow = [&frame, &source, usingUp](int y) {
        ReportRow(frame, y);
        if (usingUp && y % ProgressRowInterval == 0) source.GiveBackRowsAbove(y);
    };
    // A palette the search cannot answer from leaves the frame without rows to fill.
    if (!MapToPalette(source, palette, method, ditherKind, frame.PixelData.get(), reportRow))
        throw InvalidGraphicOperation(platmsg::ScanLineOutOfRange);
    if (usingUp) source.GiveBackRowsAbove(source.GetHeight());
    frame.LocalColorMap.LoadFromPalette(ReducedColourTable(palette).get());
}

void AssignFromFrame(TGIFSubImage& frame, const TGIFSubImage& source) {
    frame.Clear();
    if (source.IsEmpty()) return;
    frame.Descriptor = source.Descriptor;
    frame.HasTransparency = source.HasTransparency;
    frame.AllocatePixels(false);
    std::memcpy(frame.PixelData.get(), source.PixelData.get(), frame.PixelDataSize);
    frame.LocalColorMap.Assign(source.LocalColorMap);
    for (int i = 0; i < source.ExtensionList.Count(); ++i)
        frame.ExtensionList.Add(source.ExtensionList.Extension(i)->CopyFor(frame));
    // A rendering of the source is not copied: the frame renders its own when it is drawn.
}

void AssignFromBitmap(TGIFSubImage& frame, Bitmap& source, bool usingUp = false) {
    frame.Clear();
    if (source.GetEmpty()) return;
    if (source.GetWidth() > MaxFrameSide || source.GetHeight() > MaxFrameSide)
        throw GIFException(platmsg::InvalidImageDimensions);
    const TGIFImage* image = frame.OwnerImage;
    const std::uint8_t method = image ? image->ReductionMethod : DefaultReductionMethod;
    const std::uint8_t ditherKind = image ? image->DitherKind : DefaultDitherKind;
    const bool indexed = IsIndexedFormat(BitmapFormat(source));
    // Method 0 reads the exact colours from a 24-bit copy, which leaves the source as it is; the
    // other methods read the source as 24 bits, as the platform's bitmap would be read.
    std::unique_ptr<Bitmap> trueColour;
    PaletteHandle palette;
    if (!indexed && method == reduction::None) {
        trueColour = std::make_unique<Bitmap>();
        trueColour->Assign(source);
        trueColour->SetPixelFormat(PixelFormat::Bits24);
    } else if (!indexed) {
        palette = MakeReductionPalette(source, method, image ? image->ReductionBitCount : DefaultReductionBitCount,
                                       image ? image->ExactColors : std::vector<PaletteEntry>());
    }
    // Sized only now: the frame's pixels need not exist beside the quantizer's tree. Every import
    // writes each pixel, so they are not cleared first.
    frame.SetBounds(frame.Left(), frame.Top(), static_cast<std::uint16_t>(source.GetWidth()), frame.Height(), false);
    frame.SetBounds(frame.Left(), frame.Top(), frame.Width(), static_cast<std::uint16_t>(source.GetHeight()), false);
    Report(frame, ProgressStage::Starting, 0);
    try {
        // Made before the import, which may use the source up; one bit a pixel.
        const std::unique_ptr<Bitmap> mask = source.GetTransparent() ? source.CreateTransparencyMask() : nullptr;
        frame.EnsurePixels();
        if (indexed) ImportIndexedRows(frame, source);
        else if (palette) ImportReducedRows(frame, source, *palette, method, ditherKind, usingUp);
        else {
            TDIBReader reader(*trueColour, PixelFormat::Bits24);
            ImportTrueColorRows(frame, reader);
        }
        trueColour.reset();
        if (mask) ApplyTransparencyMask(frame, *mask);
    } catch (...) {
        Report(frame, ProgressStage::Ending, 0);
        throw;
    }
    Report(frame, ProgressStage::Ending, 100);
}

// A full table leaves transparency no index of its own, and a transparent background must never
// come out opaque: one entry gives way. The entry fewest opaque pixels use goes (the least used
// of those, as the table is sorted by use), at best one only transparent pixels use, which costs
// nothing; its opaque pixels take the nearest colour left in the table.
void FreeOneEntry(TGIFColorMap& colors, const std::array<std::int64_t, MaxColors>& opaqueUse,
                  const std::vector<PaletteEntry>& exact) {
    // A colour the image must keep exact goes only when nothing else can, unless no opaque pixel
    // uses it.
    int gone = -1;
    for (int pass = 0; pass < 2 && gone < 0; ++pass) {
        for (int i = 0; i < colors.ColorCount(); ++i) {
            if (pass == 0 && opaqueUse[static_cast<std::size_t>(i)] > 0 && IsOneOf(colors.ColorAt(i), exact)) continue;
            if (gone < 0 || opaqueUse[static_cast<std::size_t>(i)] <= opaqueUse[static_cast<std::size_t>(gone)]) gone = i;
        }
    }
    const auto distance = [&colors](int a, int b) {
        const std::uint8_t *p = colors.Triples() + a * 3, *q = colors.Triples() + b * 3;
        int sum = 0;
        for (int c = 0; c < 3; ++c) sum += (p[c] - q[c]) * (p[c] - q[c]);
        return sum;
    };
    int nearest = gone == 0 ? 1 : 0;
    for (int i = 0; i < colors.ColorCount(); ++i) {
        if (i != gone && distance(i, gone) < distance(nearest, gone)) nearest = i;
    }
    // Entries after the one that goes move down by one.
    TIndexMap map{};
    for (int i = 0; i < colors.ColorCount(); ++i) map[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i > gone ? i - 1 : i);
    map[static_cast<std::size_t>(gone)] = map[static_cast<std::size_t>(nearest)];
    colors.RemapPixels(map);
    colors.RemoveAt(gone);
}

}  // namespace

bool IsOneOf(TColor color, const std::vector<PaletteEntry>& entries) {
    return std::any_of(entries.begin(), entries.end(), [color](const PaletteEntry& e) {
        return (e.Red | (static_cast<TColor>(e.Green) << 8) | (static_cast<TColor>(e.Blue) << 16)) == color;
    });
}

int RoundedPercent(long long done, long long total) {
    if (total <= 0) return 0;
    const long long scaled = done * 100;
    long long q = scaled / total;
    const long long twiceRest = 2 * (scaled % total);
    if (twiceRest > total || (twiceRest == total && q % 2 != 0)) ++q;
    return static_cast<int>(q);
}

void ApplyTransparencyMask(TGIFSubImage& frame, const Bitmap& mask) {
    TGIFLocalColorMap& colors = frame.LocalColorMap;
    colors.SortByUse();
    if (colors.ColorCount() == 0) return;

    // The mask is read in its own format: widening a 1-bit mask to bytes would cost a byte a pixel.
    const PixelFormat maskFormat = mask.GetPixelFormat();
    const auto marked = [maskFormat](const std::uint8_t* maskRow, int x) {
        return pixelcodec::ReadRaw(maskRow, x, maskFormat) != 0;
    };

    // How many opaque pixels use each entry, and whether the mask marks any pixel at all.
    std::array<std::int64_t, MaxColors> opaqueUse{};
    bool found = false;
    for (int y = 0; y < frame.Height(); ++y) {
        const std::uint8_t* m = mask.ScanLine(y);
        const std::uint8_t* d = frame.RowPointer(y);
        for (int x = 0; x < frame.Width(); ++x) {
            if (marked(m, x)) found = true;
            else ++opaqueUse[d[x]];
        }
    }
    if (!found) return;
    if (colors.ColorCount() == MaxColors)
        FreeOneEntry(colors, opaqueUse, frame.OwnerImage ? frame.OwnerImage->ExactColors : std::vector<PaletteEntry>());

    const int t = colors.Append(0);
    for (int y = 0; y < frame.Height(); ++y) {
        const std::uint8_t* m = mask.ScanLine(y);
        std::uint8_t* d = frame.RowPointer(y);
        for (int x = 0; x < frame.Width(); ++x) {
            if (marked(m, x)) d[x] = static_cast<std::uint8_t>(t);
        }
    }
    auto control = std::make_unique<TGIFGraphicControlExtension>(frame);
    control->SetTransparentFlag(true);
    control->SetTransparentIndex(t);
    frame.ExtensionList.Add(std::move(control));
}

void TGIFSubImage::Assign(const Persistent& source) {
    if (&source == this) return;
    if (const auto* other = dynamic_cast<const TGIFSubImage*>(&source)) {
        AssignFromFrame(*this, *other);
    } else if (const auto* bitmap = dynamic_cast<const Bitmap*>(&source)) {
        // Like the platform's bitmap, the source is read in 24 bits and keeps that format afterwards.
        AssignFromBitmap(*this, const_cast<Bitmap&>(*bitmap));
    } else if (const auto* graphic = dynamic_cast<const Graphic*>(&source)) {
        // Any other picture becomes a bitmap first; one that cannot gives the conversion error.
        Clear();
        if (graphic->GetEmpty()) return;
        Bitmap picture;
        picture.Assign(*graphic);
        AssignFromBitmap(*this, picture);
    } else {
        TGIFItem::Assign(source);
    }
}

void TGIFImage::AssignUsingUp(Bitmap& bitmap) {
    Clear();
    auto frame = std::make_unique<TGIFSubImage>(this);
    AssignFromBitmap(*frame, bitmap, true);
    AddFrame(std::move(frame));
}

void TGIFImage::Assign(const Persistent& source) {
    if (&source == this) return;
    if (const auto* other = dynamic_cast<const TGIFImage*>(&source)) {
        Clear();
        // The source's handlers hear about the copy; this image's own come back afterwards.
        const ProgressHandler ownProgress = OnProgress;
        const quillon::WarningHandler ownWarnings = WarningHandler;
        OnProgress = other->OnProgress;
        WarningHandler = other->WarningHandler;
        const auto restore = [&] {
            OnProgress = ownProgress;
            WarningHandler = ownWarnings;
        };
        try {
            ReportProgress(this, ProgressStage::Starting, 0, false, gifmsg::Copying);
            Header.Assign(other->Header);
            BackgroundFill = other->BackgroundFill;
            DrawFlags = other->DrawFlags;
            ReductionMethod = other->ReductionMethod;
            DitherKind = other->DitherKind;
            ExactColors = other->ExactColors;
            const int count = other->Frames.Count();
            for (int i = 0; i < count; ++i) {
                auto frame = std::make_unique<TGIFSubImage>(this);
                frame->Assign(*other->Frames.Frame(i));
                AddFrame(std::move(frame));
                ReportProgress(this, ProgressStage::Running, RoundedPercent(i + 1, count), false, gifmsg::Copying);
            }
        } catch (...) {
            ReportProgress(this, ProgressStage::Ending, 0, false, gifmsg::Copying);
            restore();
            throw;
        }
        ReportProgress(this, ProgressStage::Ending, 100, false, gifmsg::Copying);
        restore();
        return;
    }

    Clear();
    auto frame = std::make_unique<TGIFSubImage>(this);
    try {
        frame->Assign(source);
    } catch (const ConvertError&) {
        frame.reset();
        Graphic::Assign(source);
        return;
    }
    AddFrame(std::move(frame));
}

}  // namespace quillon
