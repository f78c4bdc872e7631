/*
 * Keeps a picture's rows in one block of 32-bit words and resizes, converts, paints and searches
 * them. Pixels pass through a raw value: the codec helpers read and write it in the row layout,
 * and the palette or the true-colour conversion ties it to a colour. A resize or a conversion to a
 * wider or indexed format builds a fresh white store and copies from the old one, while other
 * true-colour conversions rewrite the rows where they lie. Size, format, row size and storage have
 * to change together, because row addresses are computed from them. Handing out a writable row
 * clears the untouched-white flag.
 */
#include "platform/image/Bitmap.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <unordered_map>

#include "platform/core/Errors.h"
#include "platform/core/CoreMessages.h"
#include "platform/image/ImageMessages.h"
#include "platform/image/PixelCodec.h"
#include "platform/image/SystemPalettes.h"

namespace quillon {

using namespace pixelcodec;

namespace {

// The largest pixel store a bitmap may hold; a 32-bit process could not address more.
constexpr std::size_t MaxPixelBytes = std::size_t{1} << 31;

std::size_t RowSizeFor(int width, PixelFormat format) {
    // Rounds the bits up to whole 32-bit words: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 =
    // 3 words, so 12 bytes. The casts come first so that the product is not formed in int.
    return (static_cast<std::size_t>(width) * static_cast<std::size_t>(BitsPerPixel(format)) + 31) / 32 * 4;
}

PaletteHandle StandardPaletteFor(PixelFormat format) {
    switch (format) {
        case PixelFormat::Bits1: return MakeStandardMonochromePalette();
        case PixelFormat::Bits4: return MakeStandard16ColorPalette();
        default: return MakeSystemHalftonePalette();
    }
}

// Nearest palette entry by squared distance; an exact match wins, ties go to the lower index.
std::uint32_t NearestIndex(const Palette* palette, std::uint32_t colour) {
    // Without a palette there is nothing to search, so index 0 stands in and callers need no test
    // of their own.
    if (!palette || palette->Count() == 0) return 0;
    const int r = RedOf(colour), g = GreenOf(colour), b = BlueOf(colour);
    std::uint32_t best = 0;
    long bestDistance = std::numeric_limits<long>::max();
    for (std::size_t i = 0; i < palette->Count(); ++i) {
        const PaletteEntry& e = palette->Entry(i);
        const long dr = e.Red - r, dg = e.Green - g, db = e.Blue - b;
        const long distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<std::uint32_t>(i);
            if (distance == 0) break;
        }
    }
    return best;
}

// Remembers the answers of NearestIndex during one pass over many pixels.
class NearestIndexCache {
public:
    // The palette is borrowed: it must outlive the cache and stay unchanged meanwhile, since
    // stored answers are not worked out again.
    explicit NearestIndexCache(const Palette* palette) : palette_(palette) {}
    std::uint32_t operator()(std::uint32_t colour) {
        // One lookup either finds the colour or reserves its slot, so the palette is scanned just
        // at a colour's first appearance.
        auto [it, inserted] = answers_.try_emplace(colour, 0);
        if (inserted) it->second = NearestIndex(palette_, colour);
        return it->second;
    }

private:
    const Palette* palette_;
    std::unordered_map<std::uint32_t, std::uint32_t> answers_;
};

}  // namespace

// This counts storage, not colour depth: a Bits15 pixel uses 15 bits for colour but occupies 16.
int BitsPerPixel(PixelFormat format) {
    switch (format) {
        case PixelFormat::Bits1: return 1;
        case PixelFormat::Bits4: return 4;
        case PixelFormat::Bits8: return 8;
        case PixelFormat::Bits15:
        case PixelFormat::Bits16: return 16;
        case PixelFormat::Bits24: return 24;
        case PixelFormat::Device:
        case PixelFormat::Bits32: return 32;
        case PixelFormat::Custom: return 0;
    }
    return 0;
}

bool IsIndexedFormat(PixelFormat format) {
    return format == PixelFormat::Bits1 || format == PixelFormat::Bits4 || format == PixelFormat::Bits8;
}

Bitmap::Bitmap() = default;

Bitmap::Bitmap(int width, int height, PixelFormat format) {
    // Custom has 0 bits per pixel, which would give rows of no bytes under a non-zero size.
    if (format == PixelFormat::Custom) throw InvalidGraphic(platmsg::InvalidPixelFormat);
    Reallocate(width, height, format);
}

Bitmap::~Bitmap() = default;

// The size checks and the allocation work on locals, so when they fail the bitmap is as it was.
// ReallocateKeepingOld depends on that order.
void Bitmap::Reallocate(int width, int height, PixelFormat format) {
    if (width < 0 || height < 0) throw InvalidGraphic(platmsg::InvalidImageDimensions);
    const std::size_t rowSize = RowSizeFor(width, format);
    // With a 64-bit size_t this cannot wrap: the widest row is just under 2^33 bytes and there are
    // fewer than 2^31 rows.
    const std::size_t total = rowSize * static_cast<std::size_t>(height);
    if (total > MaxPixelBytes) throw OutOfResources(platmsg::OutOfSystemResources);
    PixelWords words;
    try {
        words.resize(total / 4);  // unset: written below
    } catch (const std::bad_alloc&) {
        throw OutOfMemory(platmsg::OutOfMemory);
    }
    if (IsIndexedFormat(format)) {
        // An attached palette is kept if the format's indices can reach all its entries: Bits4
        // takes up to 16, so one of 20 entries gives way to the standard palette.
        if (!palette_ || palette_->Count() > (std::size_t{1} << BitsPerPixel(format)))
            palette_ = StandardPaletteFor(format);
    } else {
        palette_.reset();
    }
    // From here on the members describe the new store; GetEmpty and Bytes below already rely on
    // them.
    words_ = std::move(words);
    width_ = width;
    height_ = height;
    format_ = format;
    rowSize_ = rowSize;
    if (!GetEmpty()) {
        // An indexed bitmap starts with whichever entry lies nearest to white, looked up once for
        // all pixels.
        const std::uint32_t raw =
            IsIndexedFormat(format) ? NearestIndex(palette_.get(), BitmapWhite) : RawOfColour(BitmapWhite, format);
        // At 32 bits a pixel is exactly one word and rows have no padding, so the whole store can
        // be filled in one go.
        if (BitsPerPixel(format) == 32) {
            std::fill(words_.begin(), words_.end(), raw);
        } else {
            // The first row with its padding cleared, then copies of it.
            std::uint8_t* first = Bytes();
            std::fill_n(first, rowSize, std::uint8_t{0});
            for (int x = 0; x < width; ++x) WriteRaw(first, x, format, raw);
            for (int y = 1; y < height; ++y) std::memcpy(first + rowSize * static_cast<std::size_t>(y), first, rowSize);
        }
    }
    untouchedWhite_ = true;
}

Bitmap::PixelWords Bitmap::ReallocateKeepingOld(int width, int height, PixelFormat format) {
    // Until Reallocate succeeds, the size members describe rows that words_ no longer holds, which
    // is why the handler must put the words back before the exception leaves.
    PixelWords oldWords = std::move(words_);
    try {
        Reallocate(width, height, format);  // changes nothing when it fails
    } catch (...) {
        words_ = std::move(oldWords);
        throw;
    }
    return oldWords;
}

void Bitmap::SetWidth(int value) { SetSize(value, height_); }
void Bitmap::SetHeight(int value) { SetSize(width_, value); }

void Bitmap::SetSize(int width, int height) {
    if (width == width_ && height == height_) return;
    if (width < 0 || height < 0) throw InvalidGraphic(platmsg::InvalidImageDimensions);
    // Read before the reallocation, which overwrites rowSize_; the old rows can be found only with
    // the old stride.
    const std::size_t oldRowSize = rowSize_;
    const int keepWidth = std::min(width, width_), keepHeight = std::min(height, height_);
    // White kept is white still.
    const bool whiteAfter = untouchedWhite_ || keepWidth <= 0 || keepHeight <= 0;
    const PixelWords oldWords = ReallocateKeepingOld(width, height, format_);
    const auto* oldBytes = reinterpret_cast<const std::uint8_t*>(oldWords.data());
    const int bits = BitsPerPixel(format_);
    // Just the overlap is copied; pixels outside it keep what Reallocate wrote.
    for (int y = 0; y < keepHeight; ++y) {
        const std::uint8_t* from = oldBytes + oldRowSize * static_cast<std::size_t>(y);
        std::uint8_t* to = ScanLine(y);
        if (bits >= 8) {
            std::copy_n(from, static_cast<std::size_t>(keepWidth) * static_cast<std::size_t>(bits / 8), to);
        } else {
            // Pixels smaller than a byte go one by one. Widening a Bits1 row from 3 to 10 by whole
            // bytes would carry 5 old padding bits over the new pixels 3 to 7.
            for (int x = 0; x < keepWidth; ++x) WriteRaw(to, x, format_, ReadRaw(from, x, format_));
        }
    }
    // ScanLine cleared the flag for the rows copied, so the answer worked out beforehand is put
    // back.
    untouchedWhite_ = whiteAfter;
}

void Bitmap::SetPixelFormat(PixelFormat format) {
    if (format == format_) return;
    if (format == PixelFormat::Custom) throw InvalidGraphic(platmsg::InvalidPixelFormat);
    // NarrowInPlace leaves this flag alone, so it is cleared before that branch. Reallocate sets
    // it again on the other path, hence the second clearing at the end.
    untouchedWhite_ = false;
    // Device to Bits32 qualifies, both taking 32 bits; Bits16 to Bits24 needs more room and goes
    // through a new store.
    if (!IsIndexedFormat(format_) && !IsIndexedFormat(format) && BitsPerPixel(format) <= BitsPerPixel(format_)) {
        NarrowInPlace(format);
        return;
    }
    const PixelFormat oldFormat = format_;
    const std::size_t oldRowSize = rowSize_;
    // Copied rather than moved: Reallocate may drop or replace palette_, yet if it fails the
    // bitmap must still have its own.
    PaletteHandle oldPalette = CopyPalette();
    const PixelWords oldWords = ReallocateKeepingOld(width_, height_, format);
    const auto* oldBytes = reinterpret_cast<const std::uint8_t*>(oldWords.data());
    const bool oldIndexed = IsIndexedFormat(oldFormat), newIndexed = IsIndexedFormat(format);
    // Indices survive only widening. Index 9 of a Bits4 bitmap is still 9 in Bits8, but index 200
    // has no place in 4 bits, so narrowing goes by colour.
    const bool keepIndices = oldIndexed && newIndexed && BitsPerPixel(format) > BitsPerPixel(oldFormat);
    // This empties oldPalette, after which colourOf would read indices as black; the loop
    // therefore bypasses colourOf when indices are kept.
    if (keepIndices && oldPalette) palette_ = std::move(oldPalette);
    // Created only now because it holds a plain pointer to the palette, which has to be the final
    // one.
    NearestIndexCache nearest(palette_.get());
    auto colourOf = [&](std::uint32_t raw) {
        if (!oldIndexed) return ColourOfRaw(raw, oldFormat);
        return oldPalette && raw < oldPalette->Count() ? ColourOfEntry(oldPalette->Entry(raw)) : 0u;
    };
    for (int y = 0; y < height_; ++y) {
        const std::uint8_t* from = oldBytes + oldRowSize * static_cast<std::size_t>(y);
        std::uint8_t* to = ScanLine(y);
        for (int x = 0; x < width_; ++x) {
            const std::uint32_t raw = ReadRaw(from, x, oldFormat);
            std::uint32_t out;
            if (keepIndices) out = raw;
            else if (newIndexed) out = nearest(colourOf(raw));
            else out = RawOfColour(colourOf(raw), format);
            WriteRaw(to, x, format, out);
        }
    }
    untouchedWhite_ = false;
}

// A pixel never needs more room than before, so the rows can be rewritten front to back in the same
// store: every write lands at or before the bytes still to be read. No second full-size store is
// needed, which matters for the job's large device-dependent bitmaps read as 24 bits.
void Bitmap::NarrowInPlace(PixelFormat format) {
    const PixelFormat oldFormat = format_;
    const std::size_t oldRowSize = rowSize_, newRowSize = RowSizeFor(width_, format);
    // Bytes of a new row that hold pixels; the rest is padding. Five pixels at 24 bits use 15 of
    // 16.
    const std::size_t used = static_cast<std::size_t>(width_) * static_cast<std::size_t>(BitsPerPixel(format) / 8);
    std::uint8_t* bytes = Bytes();
    for (int y = 0; y < height_; ++y) {
        const std::uint8_t* from = bytes + oldRowSize * static_cast<std::size_t>(y);
        // Both strides count from the start of the store. With five pixels going from 32 to 24
        // bits, row 1 moves from byte 20 to byte 16.
        std::uint8_t* to = bytes + newRowSize * static_cast<std::size_t>(y);
        if (oldFormat == PixelFormat::Device && format == PixelFormat::Bits24) {
            for (int x = 0; x < width_; ++x, from += 4, to += 3) {
                std::uint32_t colour;
                // The pixel is read whole before its bytes are written, because the two places
                // overlap. Colour 0x00112233 is then stored as 11 22 33, blue first.
                std::memcpy(&colour, from, 4);
                to[0] = static_cast<std::uint8_t>(colour >> 16);
                to[1] = static_cast<std::uint8_t>(colour >> 8);
                to[2] = static_cast<std::uint8_t>(colour);
            }
        } else {
            for (int x = 0; x < width_; ++x)
                WriteRaw(to, x, format, RawOfColour(ColourOfRaw(ReadRaw(from, x, oldFormat), oldFormat), format));
        }
        // Padding is cleared after the row is converted, since those bytes may have held old
        // pixels still to be read. The range ends at or before the next old row.
        std::fill(bytes + newRowSize * static_cast<std::size_t>(y) + used, bytes + newRowSize * static_cast<std::size_t>(y + 1),
                  std::uint8_t{0});
    }
    // Shrinking keeps the vector's capacity, so the tail remains allocated; GiveBackRowsAbove can
    // return its pages.
    words_.resize(newRowSize * static_cast<std::size_t>(height_) / 4);
    format_ = format;
    rowSize_ = newRowSize;
    palette_.reset();
}

void Bitmap::CheckRow(int y) const {
    if (y < 0 || y >= height_) throw InvalidGraphicOperation(platmsg::ScanLineOutOfRange);
}

std::uint8_t* Bitmap::ScanLine(int y) {
    CheckRow(y);
    // Writes through the returned pointer cannot be observed, so the flag falls as soon as the row
    // is handed out. Replacing the storage, as a resize does, makes the pointer invalid.
    untouchedWhite_ = false;
    return Bytes() + rowSize_ * static_cast<std::size_t>(y);
}

const std::uint8_t* Bitmap::ScanLine(int y) const {
    CheckRow(y);
    return Bytes() + rowSize_ * static_cast<std::size_t>(y);
}

std::uint32_t* Bitmap::ColorRow(int y) {
    if (format_ != PixelFormat::Device) throw InvalidGraphicOperation(platmsg::NotDeviceDependent);
    CheckRow(y);
    untouchedWhite_ = false;
    // The stride is in bytes and words_ counts words, hence the division by 4.
    return words_.data() + rowSize_ / 4 * static_cast<std::size_t>(y);
}

const std::uint32_t* Bitmap::ColorRow(int y) const {
    if (format_ != PixelFormat::Device) throw InvalidGraphicOperation(platmsg::NotDeviceDependent);
    CheckRow(y);
    return words_.data() + rowSize_ / 4 * static_cast<std::size_t>(y);
}

std::uint32_t Bitmap::GetPixel(int x, int y) const {
    // InvalidColor has its top byte set, so it differs from any 0x00BBGGRR value.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return InvalidColor;
    // In a const method this picks the const ScanLine, so reading a pixel does not clear the
    // untouched-white flag.
    return ColourOf(ReadRaw(ScanLine(y), x, format_));
}

std::uint32_t Bitmap::ColourOf(std::uint32_t raw) const {
    if (!IsIndexedFormat(format_)) return ColourOfRaw(raw, format_);
    return palette_ && raw < palette_->Count() ? ColourOfEntry(palette_->Entry(raw)) : 0u;
}

// On an indexed bitmap each call inside the bounds scans the palette again; FillRect scans it once
// per rectangle.
void Bitmap::SetPixel(int x, int y, std::uint32_t colour) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const std::uint32_t raw = IsIndexedFormat(format_) ? NearestIndex(palette_.get(), colour & 0x00FFFFFFu)
                                                       : RawOfColour(colour, format_);
    WriteRaw(ScanLine(y), x, format_, raw);
}

bool Bitmap::IsAll(std::uint32_t colour) const {
    colour &= 0x00FFFFFFu;
    if (untouchedWhite_ && colour == BitmapWhite) return true;
    // An empty bitmap has no pixel that could differ, so the answer is true for whatever colour is
    // asked.
    for (int y = 0; y < height_; ++y) {
        const std::uint8_t* row = Bytes() + rowSize_ * static_cast<std::size_t>(y);
        for (int x = 0; x < width_; ++x)
            if (ColourOf(ReadRaw(row, x, format_)) != colour) return false;
    }
    return true;
}

void Bitmap::FillRect(const Rect& rect, std::uint32_t colour) {
    // Clipping comes first, so the loops need no bounds tests: Left -3 and Right 4 fill columns 0
    // to 3. A reversed rectangle is dropped along with an empty one.
    const int left = std::max(rect.Left, 0), top = std::max(rect.Top, 0);
    const int right = std::min(rect.Right, width_), bottom = std::min(rect.Bottom, height_);
    if (left >= right || top >= bottom) return;
    const std::uint32_t raw = IsIndexedFormat(format_) ? NearestIndex(palette_.get(), colour & 0x00FFFFFFu)
                                                       : RawOfColour(colour, format_);
    if (format_ == PixelFormat::Device) {
        for (int y = top; y < bottom; ++y) std::fill(ColorRow(y) + left, ColorRow(y) + right, raw);
        return;
    }
    const int bits = BitsPerPixel(format_);
    const auto fillRow = [&](int y) {
        std::uint8_t* row = ScanLine(y);
        for (int x = left; x < right; ++x) WriteRaw(row, x, format_, raw);
    };
    // Here a byte can hold pixels on both sides of the rectangle's edge. In Bits4 with left = 1,
    // the first byte also holds pixel 0, which a byte copy would overwrite.
    if (bits % 8 != 0) {
        for (int y = top; y < bottom; ++y) fillRow(y);
        return;
    }
    // Whole bytes a pixel: every row of the rectangle is a copy of its first.
    fillRow(top);
    const std::uint8_t* first = ScanLine(top);
    // For columns 2 to 4 at 24 bits, the copy starts at byte 6 and takes 9 bytes.
    const std::size_t from = static_cast<std::size_t>(left) * static_cast<std::size_t>(bits / 8);
    const std::size_t count = static_cast<std::size_t>(right - left) * static_cast<std::size_t>(bits / 8);
    for (int y = top + 1; y < bottom; ++y) std::memcpy(ScanLine(y) + from, first + from, count);
}

void Bitmap::FloodFill(int x, int y, std::uint32_t surfaceColour, std::uint32_t fillColour) {
    surfaceColour &= 0x00FFFFFFu;
    // Outside the bitmap GetPixel gives InvalidColor, which the masked surface colour cannot
    // equal, so a bad start returns before visited is indexed.
    if (GetPixel(x, y) != surfaceColour) return;
    // Every pixel is painted at most once, so a fill colour that reads back as the surface colour
    // cannot make the walk go round in circles.
    std::vector<bool> visited(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), false);
    auto index = [this](int px, int py) { return static_cast<std::size_t>(py) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(px); };
    // An explicit stack holds the pixels still to look at, so a large area does not deepen the
    // call stack.
    std::vector<std::pair<int, int>> pending{{x, y}};
    while (!pending.empty()) {
        auto [sx, sy] = pending.back();
        pending.pop_back();
        // A pixel can be queued more than once, from the runs above and below it, so it is tested
        // again when taken out.
        if (visited[index(sx, sy)] || GetPixel(sx, sy) != surfaceColour) continue;
        // The seed grows into the longest unvisited horizontal run, which is painted as a whole
        // before its neighbours are searched.
        int left = sx, right = sx;
        while (left > 0 && !visited[index(left - 1, sy)] && GetPixel(left - 1, sy) == surfaceColour) --left;
        while (right + 1 < width_ && !visited[index(right + 1, sy)] && GetPixel(right + 1, sy) == surfaceColour) ++right;
        for (int px = left; px <= right; ++px) {
            visited[index(px, sy)] = true;
            SetPixel(px, sy, fillColour);
        }
        // Only columns left to right are searched in the adjacent rows; including the next column
        // on either side would join areas that touch just at a corner.
        for (int ny : {sy - 1, sy + 1}) {
            if (ny < 0 || ny >= height_) continue;
            for (int px = left; px <= right; ++px)
                if (!visited[index(px, ny)] && GetPixel(px, ny) == surfaceColour) pending.emplace_back(px, ny);
        }
    }
}

void Bitmap::SetPalette(PaletteHandle palette) {
    palette_ = std::move(palette);
    // The same indices may now show other colours, so the pixels can no longer be taken as white.
    untouchedWhite_ = false;
}

PaletteHandle Bitmap::CopyPalette() const {
    return palette_ ? std::make_unique<Palette>(palette_->Entries()) : nullptr;
}

std::uint32_t Bitmap::GetTransparentColor() const {
    if (transparentMode_ == TransparentMode::Fixed) return transparentColor_;
    // The last row is the bottom one, rows being counted from the top; an empty bitmap has none to
    // read.
    return GetEmpty() ? 0u : GetPixel(0, height_ - 1);
}

void Bitmap::SetTransparentColor(std::uint32_t colour) {
    transparentColor_ = colour & 0x00FFFFFFu;
    transparentMode_ = TransparentMode::Fixed;
}

namespace {

// Only the whole pages inside the range: the allocator keeps its own records outside the storage.
void GiveBackPages(std::uint8_t* begin, std::uint8_t* end) {
    const std::uintptr_t page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    // The start is rounded up and the end down. With 4096-byte pages, 5000 to 20000 becomes 8192
    // to 16384, two pages; a range within one page gives nothing back.
    const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(begin) + page - 1) / page * page;
    const std::uintptr_t last = reinterpret_cast<std::uintptr_t>(end) / page * page;
    // Advice only: where the system does not take it, the memory stays in use and nothing is lost.
    if (first < last) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

}  // namespace

void Bitmap::GiveBackRowsAbove(int row) {
    if (GetEmpty()) return;
    std::uint8_t* const storage = Bytes();
    // Clamping lets a row below 0 release no rows and one past the height release them all.
    const std::size_t rows = static_cast<std::size_t>(std::clamp(row, 0, height_));
    GiveBackPages(storage, storage + rowSize_ * rows);
    // The capacity beyond the last row is what an earlier narrowing may have left. The vector
    // still owns these addresses and frees them as usual.
    GiveBackPages(storage + rowSize_ * static_cast<std::size_t>(height_), storage + words_.capacity() * sizeof(std::uint32_t));
}

std::unique_ptr<Bitmap> Bitmap::CreateTransparencyMask() const {
    if (GetEmpty()) return nullptr;
    auto mask = std::make_unique<Bitmap>(width_, height_, PixelFormat::Bits1);
    mask->SetPalette(MakeStandardMonochromePalette());
    const std::uint32_t key = GetTransparentColor();
    for (int y = 0; y < height_; ++y) {
        std::uint8_t* out = mask->ScanLine(y);
        // A new bitmap starts white, so the row is zeroed before the matching pixels are set to 1.
        std::fill_n(out, mask->RowSize(), std::uint8_t{0});
        for (int x = 0; x < width_; ++x)
            if (GetPixel(x, y) == key) WriteRaw(out, x, PixelFormat::Bits1, 1);
    }
    return mask;
}

void Bitmap::Assign(const Persistent& source) {
    if (&source == this) return;
    const auto* other = dynamic_cast<const Bitmap*>(&source);
    if (!other) {
        Persistent::Assign(source);
        return;
    }
    // Both copies are made before a member changes, so running out of memory here leaves this
    // bitmap intact.
    PixelWords words = other->words_;
    PaletteHandle palette = other->CopyPalette();
    words_ = std::move(words);
    palette_ = std::move(palette);
    width_ = other->width_;
    height_ = other->height_;
    format_ = other->format_;
    rowSize_ = other->rowSize_;
    transparentMode_ = other->transparentMode_;
    transparentColor_ = other->transparentColor_;
    untouchedWhite_ = other->untouchedWhite_;
}

}  // namespace quillon
