#include "platform/image/Canvas.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "platform/core/Errors.h"
#include "platform/image/PixelCodec.h"
#include "platform/image/ImageMessages.h"

namespace quillon {

// Colour values and Rgba32 pixels are the same four bytes only on a little-endian machine.
static_assert(std::endian::native == std::endian::little);

namespace {

using pixelcodec::ReadRaw;

// Opaque colour values of the indices of an indexed source; indices past its palette are black,
// as Bitmap::GetPixel reads them.
std::array<std::uint32_t, 256> IndexColours(const Palette* palette) {
    std::array<std::uint32_t, 256> colours;
    colours.fill(Opaque(0));
    if (palette)
        for (std::size_t i = 0; i < palette->Count() && i < colours.size(); ++i)
            colours[i] = Opaque(pixelcodec::ColourOfEntry(palette->Entry(i)));
    return colours;
}

bool MaskBit(const std::uint8_t* maskRow, int x) { return (maskRow[x >> 3] >> (7 - (x & 7))) & 1u; }

void StorePixel(std::uint8_t* at, std::uint32_t rgba, int bytesPerPixel) {
    std::memcpy(at, &rgba, static_cast<std::size_t>(bytesPerPixel));
}

// Drawn colours are opaque, so 0 can stand for "keep the target" in a row of source colours.
constexpr std::uint32_t KeepTarget = 0;

// Sets the colours of the source columns whose mask bit is set to KeepTarget; colours[0] is
// source column firstColumn.
void MarkMasked(std::uint32_t* colours, int count, const std::uint8_t* maskRow, int firstColumn) {
    for (int i = 0; i < count; ++i) {
        const int column = firstColumn + i;
        if (maskRow[column >> 3] == 0) {
            i += 7 - (column & 7);  // no masked column in the rest of this mask byte
        } else if (MaskBit(maskRow, column)) {
            colours[i] = KeepTarget;
        }
    }
}

// A masked row drawn at its own size: out[i] takes colours[i] unless the mask bit of source
// column firstColumn + i is set. Mask bytes that are all clear or all set are handled whole.
void MergeMasked(std::uint32_t* out, const std::uint32_t* colours, int count, const std::uint8_t* maskRow,
                 int firstColumn) {
    for (int i = 0; i < count;) {
        const int column = firstColumn + i;
        const std::uint8_t bits = maskRow[column >> 3];
        if ((column & 7) == 0 && count - i >= 8 && (bits == 0 || bits == 0xFF)) {
            if (bits == 0) std::memcpy(out + i, colours + i, 8 * sizeof *out);
            i += 8;
        } else {
            if (!MaskBit(maskRow, column)) out[i] = colours[i];
            ++i;
        }
    }
}

// One target row of a drawing: pixel i takes colours[offsets[i]], or keeps the target when that
// is KeepTarget and masked is set. The pixel size is a constant here, so that a store is one or
// two moves instead of a call.
template <int BytesPerPixel>
void StoreRow(std::uint8_t* out, const std::uint32_t* colours, const std::vector<int>& offsets, bool masked) {
    const std::size_t count = offsets.size();
    if (!masked) {
        for (std::size_t i = 0; i < count; ++i) std::memcpy(out + i * BytesPerPixel, &colours[offsets[i]], BytesPerPixel);
        return;
    }
    for (std::size_t i = 0; i < count; ++i)
        if (colours[offsets[i]] != KeepTarget) std::memcpy(out + i * BytesPerPixel, &colours[offsets[i]], BytesPerPixel);
}

// The source coordinate under the centre of target coordinate t of a span of targetSize that
// shows sourceSize source pixels.
int SourceAt(long long t, long long targetSize, long long sourceSize) {
    return static_cast<int>((2 * t + 1) * sourceSize / (2 * targetSize));
}

}  // namespace

struct Canvas::Source {
    int Width, Height;
    PixelFormat Format;
    const std::uint8_t* Pixels;  // row 0
    std::size_t Stride;
    std::array<std::uint32_t, 256> Colours;  // of the indices

    static Source Of(const Bitmap& bitmap) {
        return {bitmap.GetWidth(), bitmap.GetHeight(), bitmap.GetPixelFormat(),
                bitmap.GetEmpty() ? nullptr : bitmap.ScanLine(0), bitmap.RowSize(), IndexColours(bitmap.GetPalette())};
    }

    // Opaque colour values of count pixels of row y from column x on.
    void ReadColours(int y, int x, int count, std::uint32_t* out) const {
        const std::uint8_t* row = Pixels + static_cast<std::size_t>(y) * Stride;
        if (Format == PixelFormat::Bits8) {
            for (int i = 0; i < count; ++i) out[i] = Colours[row[x + i]];
        } else if (Format == PixelFormat::Device || Format == PixelFormat::Bits32) {
            std::memcpy(out, row + 4 * static_cast<std::size_t>(x), 4 * static_cast<std::size_t>(count));
            if (Format == PixelFormat::Device) {
                for (int i = 0; i < count; ++i) out[i] = Opaque(out[i]);
            } else {  // blue, green, red, 0 in memory
                for (int i = 0; i < count; ++i)
                    out[i] = 0xFF000000u | ((out[i] & 0xFFu) << 16) | (out[i] & 0xFF00u) | ((out[i] >> 16) & 0xFFu);
            }
        } else if (IsIndexedFormat(Format)) {
            for (int i = 0; i < count; ++i) out[i] = Colours[ReadRaw(row, x + i, Format)];
        } else {
            for (int i = 0; i < count; ++i) out[i] = Opaque(pixelcodec::ColourOfRaw(ReadRaw(row, x + i, Format), Format));
        }
    }
};

Rect IntersectRect(const Rect& a, const Rect& b) {
    Rect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom)};
    if (r.Left >= r.Right || r.Top >= r.Bottom) return Rect{r.Left, r.Top, r.Left, r.Top};
    return r;
}

Canvas::Canvas(int width, int height, CanvasLayout layout) : layout_(layout) {
    if (width < 0 || height < 0) throw InvalidGraphic(platmsg::InvalidImageDimensions);
    width_ = width;
    height_ = height;
    stride_ = static_cast<std::size_t>(width) * static_cast<std::size_t>(BytesPerPixel());
    owned_.assign(stride_ * static_cast<std::size_t>(height), 0);
    pixels_ = owned_.data();
    clip_ = Bounds();
}

Canvas::Canvas(std::uint8_t* pixels, int width, int height, std::size_t stride, CanvasLayout layout)
    : pixels_(pixels), width_(width), height_(height), stride_(stride), layout_(layout) {
    if (width < 0 || height < 0 || stride < static_cast<std::size_t>(width) * static_cast<std::size_t>(BytesPerPixel()) ||
        (!pixels && width > 0 && height > 0))
        throw InvalidGraphic(platmsg::InvalidImageDimensions);
    clip_ = Bounds();
}

std::uint32_t Canvas::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    std::uint32_t rgba = 0xFF000000u;
    std::memcpy(&rgba, Row(y) + static_cast<std::size_t>(x) * static_cast<std::size_t>(BytesPerPixel()),
                static_cast<std::size_t>(BytesPerPixel()));
    return rgba;
}

void Canvas::SetClipRect(const Rect& rect) { clip_ = IntersectRect(rect, Bounds()); }

void Canvas::FillRect(const Rect& rect, std::uint32_t rgba) {
    const Rect area = IntersectRect(rect, clip_);
    const int bpp = BytesPerPixel();
    for (int y = area.Top; y < area.Bottom; ++y) {
        std::uint8_t* out = Row(y) + static_cast<std::size_t>(area.Left) * static_cast<std::size_t>(bpp);
        for (int x = area.Left; x < area.Right; ++x, out += bpp) StorePixel(out, rgba, bpp);
    }
}

void Canvas::CopyRect(const Rect& rect, const Canvas& source) {
    if (source.width_ != width_ || source.height_ != height_ || source.layout_ != layout_)
        throw InvalidGraphicOperation(platmsg::CanvasesDiffer);
    const Rect area = IntersectRect(rect, clip_);
    const std::size_t bpp = static_cast<std::size_t>(BytesPerPixel());
    for (int y = area.Top; y < area.Bottom; ++y)
        std::memcpy(Row(y) + static_cast<std::size_t>(area.Left) * bpp,
                    source.Row(y) + static_cast<std::size_t>(area.Left) * bpp,
                    static_cast<std::size_t>(area.Width()) * bpp);
}

void Canvas::StretchDraw(const Rect& dest, const Bitmap& source) { DrawScaled(dest, Source::Of(source), nullptr); }

void Canvas::StretchDrawMasked(const Rect& dest, const Bitmap& source, const Bitmap& mask) {
    DrawScaled(dest, Source::Of(source), &mask);
}

void Canvas::StretchDrawIndexed(const Rect& dest, const IndexedRows& source, const Bitmap* mask) {
    if (!source.Pixels) return;
    DrawScaled(dest,
               Source{source.Width, source.Height, PixelFormat::Bits8, source.Pixels, source.Stride,
                      IndexColours(source.Colors)},
               mask);
}

void Canvas::DrawScaled(const Rect& dest, const Source& source, const Bitmap* mask) {
    const int sourceWidth = source.Width, sourceHeight = source.Height;
    if (mask && (mask->GetPixelFormat() != PixelFormat::Bits1 || mask->GetWidth() != sourceWidth ||
                 mask->GetHeight() != sourceHeight))
        return;
    const long long destWidth = static_cast<long long>(dest.Right) - dest.Left;
    const long long destHeight = static_cast<long long>(dest.Bottom) - dest.Top;
    if (sourceWidth <= 0 || sourceHeight <= 0 || destWidth <= 0 || destHeight <= 0) return;
    const Rect area = IntersectRect(dest, clip_);
    if (area.Width() <= 0 || area.Height() <= 0) return;

    const int bpp = BytesPerPixel();
    const std::size_t rowBytes = static_cast<std::size_t>(area.Width()) * static_cast<std::size_t>(bpp);
    const bool unscaled = destWidth == sourceWidth && destHeight == sourceHeight;
    // Source columns of the visible target columns, as offsets from the first of them.
    const int firstColumn = SourceAt(area.Left - dest.Left, destWidth, sourceWidth);
    std::vector<int> offsets(static_cast<std::size_t>(area.Width()));
    for (int x = area.Left; x < area.Right; ++x)
        offsets[static_cast<std::size_t>(x - area.Left)] = SourceAt(x - dest.Left, destWidth, sourceWidth) - firstColumn;
    const int columnCount = offsets.back() + 1;
    std::vector<std::uint32_t> colours(static_cast<std::size_t>(columnCount));

    int loadedRow = -1;
    const std::uint8_t* previousOut = nullptr;
    for (int y = area.Top; y < area.Bottom; ++y) {
        const int sourceRow = SourceAt(y - dest.Top, destHeight, sourceHeight);
        std::uint8_t* out = Row(y) + static_cast<std::size_t>(area.Left) * static_cast<std::size_t>(bpp);
        if (unscaled && layout_ == CanvasLayout::Rgba32 && reinterpret_cast<std::uintptr_t>(out) % 4 == 0) {
            // The common case of a frame drawn at its own size: straight into the target row.
            std::uint32_t* target = reinterpret_cast<std::uint32_t*>(out);
            if (!mask) {
                source.ReadColours(sourceRow, firstColumn, columnCount, target);
                continue;
            }
            source.ReadColours(sourceRow, firstColumn, columnCount, colours.data());
            MergeMasked(target, colours.data(), columnCount, mask->ScanLine(sourceRow), firstColumn);
            continue;
        }
        if (sourceRow == loadedRow && !mask) {
            // A row stretched to several target rows: the row above already shows it. (A mask
            // leaves pixels of the target that differ from row to row.)
            std::memcpy(out, previousOut, rowBytes);
            continue;
        }
        if (sourceRow != loadedRow) {
            source.ReadColours(sourceRow, firstColumn, columnCount, colours.data());
            if (mask) MarkMasked(colours.data(), columnCount, mask->ScanLine(sourceRow), firstColumn);
            loadedRow = sourceRow;
        }
        if (layout_ == CanvasLayout::Rgba32) {
            StoreRow<4>(out, colours.data(), offsets, mask != nullptr);
        } else {
            StoreRow<3>(out, colours.data(), offsets, mask != nullptr);
        }
        previousOut = out;
    }
}

void Canvas::Changed() const {
    if (OnChange) OnChange(*this);
}

}  // namespace quillon
