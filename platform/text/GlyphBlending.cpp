/*
 * Lays rendered glyphs over a bitmap row by row, and measures which pixels such a glyph has ink
 * in. Both blending functions place the glyph's box, cut it to the clip and open a RowSpan for
 * each row, which shows the pixels as 32-bit values whatever the bitmap's format and stores them
 * when it is destroyed. ColourSample scales pictures for BlendPicture and InkOf alike, so measured
 * ink comes from the same samples as drawn ink. Colour values hold red in the low byte, whereas a
 * picture's bytes run blue, green, red, alpha.
 */
#include "platform/text/GlyphBlending.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace quillon {

namespace {

// Samples a premultiplied BGRA bitmap at target pixels of stepX x stepY source pixels each.
struct ColourSample {
    const FT_Bitmap& source;
    double stepX, stepY;

    // Coordinates outside the source are pulled to its border, so the border pixels repeat
    // outwards; bilinear sampling relies on this at the edges. The source needs at least one pixel
    // each way, or the upper bound of the clamp would lie below the lower.
    double Channel(int x, int y, int c) const {
        x = std::clamp(x, 0, static_cast<int>(source.width) - 1);
        y = std::clamp(y, 0, static_cast<int>(source.rows) - 1);
        return source.buffer[static_cast<std::ptrdiff_t>(y) * source.pitch + 4 * x + c];
    }

    // Returns blue, green, red and alpha from 0 to 255, still premultiplied. Bilinear sampling
    // needs both steps to be at most 1; when just one axis shrinks, the area average serves both.
    std::array<double, 4> At(int column, int row) const {
        std::array<double, 4> sum{};
        if (stepX <= 1.0 && stepY <= 1.0) {
            // Growing: bilinear between the four nearest source pixels.
            const double sx = (column + 0.5) * stepX - 0.5, sy = (row + 0.5) * stepY - 0.5;
            // Rounds down, not towards zero, because the first position can be negative: with
            // stepX 0.5, column 0 gives sx = -0.25, so x0 = -1 and fx = 0.75. A plain cast would
            // give x0 = 0 and a negative weight.
            const int x0 = static_cast<int>(std::floor(sx)), y0 = static_cast<int>(std::floor(sy));
            const double fx = sx - x0, fy = sy - y0;
            for (int c = 0; c < 4; ++c)
                sum[static_cast<std::size_t>(c)] = (Channel(x0, y0, c) * (1 - fx) + Channel(x0 + 1, y0, c) * fx) * (1 - fy) +
                                                   (Channel(x0, y0 + 1, c) * (1 - fx) + Channel(x0 + 1, y0 + 1, c) * fx) * fy;
            return sum;
        }
        // Shrinking: every source pixel weighs by the part of it the target pixel covers.
        const double x0 = column * stepX, x1 = x0 + stepX, y0 = row * stepY, y1 = y0 + stepY;
        double area = 0;
        for (int y = static_cast<int>(y0); y < y1 && y < static_cast<int>(source.rows); ++y) {
            const double wy = std::min<double>(y + 1, y1) - std::max<double>(y, y0);
            // With stepX 2.5, column 1 covers 2.5 to 5.0, so source pixels 2, 3 and 4 weigh 0.5, 1
            // and 1 across.
            for (int x = static_cast<int>(x0); x < x1 && x < static_cast<int>(source.width); ++x) {
                const double w = wy * (std::min<double>(x + 1, x1) - std::max<double>(x, x0));
                for (int c = 0; c < 4; ++c) sum[static_cast<std::size_t>(c)] += w * Channel(x, y, c);
                area += w;
            }
        }
        // Divides by the area really summed rather than stepX * stepY, so a target pixel reaching
        // past the source's edge is not darkened. Where nothing was covered the sum stays zero,
        // which is fully transparent.
        if (area > 0)
            for (double& v : sum) v /= area;
        return sum;
    }
};

// The pixels [left, right) of row y as colour values, written back when it goes: in place for a
// device bitmap, through a copy of the row's part for 24-bit rows (the job's own bitmaps) and,
// pixel by pixel, for any other format.
class RowSpan {
public:
    RowSpan(Bitmap& bitmap, int y, int left, int right) : bitmap_(bitmap), y_(y), left_(left), right_(right) {
        if (bitmap.GetPixelFormat() == PixelFormat::Device) {
            pixels_ = bitmap.ColorRow(y) + left;
            return;
        }
        // The lower bound of 0 keeps a reversed span from turning into a huge unsigned size.
        copy_.resize(static_cast<std::size_t>(std::max(0, right - left)));
        pixels_ = copy_.data();
        if (bitmap.GetPixelFormat() == PixelFormat::Bits24) {
            const std::uint8_t* bgr = bitmap.ScanLine(y) + 3 * static_cast<std::ptrdiff_t>(left);
            for (std::uint32_t& c : copy_) {
                // The bytes lie blue first and the value holds red lowest: bytes 10, 20, 30 become
                // 0x0A141E.
                c = std::uint32_t{bgr[2]} | std::uint32_t{bgr[1]} << 8 | std::uint32_t{bgr[0]} << 16;
                bgr += 3;
            }
        } else {
            for (int x = left; x < right; ++x) copy_[static_cast<std::size_t>(x - left)] = bitmap.GetPixel(x, y);
        }
    }
    // Writes back the whole span, changed or not, so two spans over the same pixels of a copied
    // row must not be alive together: the later one to go would undo the other's work. The bitmap
    // must outlive the span.
    ~RowSpan() {
        if (bitmap_.GetPixelFormat() == PixelFormat::Device) return;
        if (bitmap_.GetPixelFormat() == PixelFormat::Bits24) {
            std::uint8_t* bgr = bitmap_.ScanLine(y_) + 3 * static_cast<std::ptrdiff_t>(left_);
            for (const std::uint32_t c : copy_) {
                bgr[0] = static_cast<std::uint8_t>(c >> 16);
                bgr[1] = static_cast<std::uint8_t>(c >> 8);
                bgr[2] = static_cast<std::uint8_t>(c);
                bgr += 3;
            }
        } else {
            for (int x = left_; x < right_; ++x) bitmap_.SetPixel(x, y_, copy_[static_cast<std::size_t>(x - left_)]);
        }
    }
    // A copy would store the row a second time, and its pixels_ would still point into the first
    // object's copy_.
    RowSpan(const RowSpan&) = delete;
    RowSpan& operator=(const RowSpan&) = delete;

    // The pixel at column x of the bitmap.
    std::uint32_t& operator[](int x) { return pixels_[x - left_]; }

private:
    Bitmap& bitmap_;
    int y_, left_, right_;
    // Points into the bitmap's own row for a device bitmap, otherwise into copy_, which must not
    // be resized after the constructor.
    std::uint32_t* pixels_ = nullptr;
    std::vector<std::uint32_t> copy_;
};

// The colour a glyph's edge is blended with over a pixel.
std::uint32_t UnderEdge(std::uint32_t under, const EdgeRule& edges) {
    // Just the pixels equal to the key are replaced by the matte colour; beside them, glyph edges
    // still blend with what is really there.
    return edges.Mode == EdgeMode::Matte && under == edges.Key ? edges.Matte : under;
}

// The columns [first, last) of a box that lie inside the clip, as offsets into the box.
struct Span {
    int first, last;
};
// A box at left 10 of width 8, clipped to 12 to 15, gives the offsets 2 to 5. A box wholly outside
// the clip gives first >= last, which callers must test before using the span.
Span ClippedSpan(int left, int width, int clipLeft, int clipRight) {
    return Span{std::max(0, clipLeft - left), std::min(width, clipRight - left)};
}

}  // namespace

void BlendCoverage(Bitmap& bitmap, const GlyphImage& glyph, int x, int y, std::uint32_t colour, const EdgeRule& edges,
                   const Rect& clip) {
    const FT_Bitmap& pixels = glyph.Pixels;
    const int left = x + glyph.Box.Left;
    const int top = y + glyph.Box.Top;
    const Span columns = ClippedSpan(left, static_cast<int>(pixels.width), clip.Left, clip.Right);
    const unsigned fore[3] = {colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF};
    if (columns.first >= columns.last) return;
    // Starts at the first row inside the clip and stops at its bottom, so a glyph partly above or
    // below costs nothing for its hidden rows.
    for (int row = std::max(0, clip.Top - top); row < static_cast<int>(pixels.rows) && top + row < clip.Bottom; ++row) {
        const unsigned char* coverage = pixels.buffer + static_cast<std::ptrdiff_t>(row) * pixels.pitch;
        RowSpan out(bitmap, top + row, left + columns.first, left + columns.last);
        for (int column = columns.first; column < columns.last; ++column) {
            unsigned a = coverage[column];
            if (edges.Mode == EdgeMode::Hard) a = a >= 128 ? 255 : 0;
            // Skipping uncovered pixels is more than a saving: in Matte mode a key-coloured pixel
            // would otherwise be rewritten as the matte colour right across the glyph's box.
            if (a == 0) continue;
            const std::uint32_t under = UnderEdge(out[left + column], edges);
            std::uint32_t result = 0;
            for (int c = 0; c < 3; ++c) {
                const unsigned back = (under >> (8 * c)) & 0xFF;
                // Adding 127 rounds to the nearest value: back 200, fore 0 and a = 128 give 25527
                // / 255 = 100, where the exact result is 99.6. At a = 255 the font colour comes
                // out unchanged.
                result |= ((back * (255 - a) + fore[c] * a + 127) / 255) << (8 * c);
            }
            out[left + column] = result;
        }
    }
}

void BlendPicture(Bitmap& bitmap, const GlyphImage& glyph, int x, int y, const EdgeRule& edges, const Rect& clip) {
    const FT_Bitmap& pixels = glyph.Pixels;
    const int width = glyph.Box.Width(), height = glyph.Box.Height();
    const int left = x + glyph.Box.Left;
    const int top = y + glyph.Box.Top;
    // Source pixels for each target pixel: a picture 128 wide in a box 32 wide gives 4.0. The box
    // must not be empty; PictureBox keeps it at least 1 by 1.
    const ColourSample sample{pixels, static_cast<double>(pixels.width) / width, static_cast<double>(pixels.rows) / height};
    const Span columns = ClippedSpan(left, width, clip.Left, clip.Right);
    if (columns.first >= columns.last) return;
    for (int row = std::max(0, clip.Top - top); row < height && top + row < clip.Bottom; ++row) {
        RowSpan out(bitmap, top + row, left + columns.first, left + columns.last);
        for (int column = columns.first; column < columns.last; ++column) {
            std::array<double, 4> bgra = sample.At(column, row);
            if (edges.Mode == EdgeMode::Hard) {
                // Opaque where at least half covered, in the picture's own colour there.
                if (bgra[3] < 127.5) continue;
                // Divides the alpha back out of the premultiplied colour: a channel of 100 at
                // alpha 200 becomes 127.5. With alpha then set to 255, the background drops out of
                // the sum below.
                for (int c = 0; c < 3; ++c) bgra[static_cast<std::size_t>(c)] *= 255.0 / bgra[3];
                bgra[3] = 255.0;
            }
            if (bgra[3] <= 0.0) continue;
            const std::uint32_t under = UnderEdge(out[left + column], edges);
            std::uint32_t result = 0;
            for (int channel = 0; channel < 3; ++channel) {
                const int shift = 16 - 8 * channel;  // blue, green, red
                const double back = (under >> shift) & 0xFF;
                // The picture's channel already carries its alpha, so just the background is
                // scaled: 60 at alpha 153 over 200 gives 60 + 200 * 0.4 = 140.
                const double value = bgra[static_cast<std::size_t>(channel)] + back * (1.0 - bgra[3] / 255.0);
                // Adding 0.5 rounds, and the clamp stops a sum above 255 from spilling into the
                // neighbouring channel's bits.
                result |= static_cast<std::uint32_t>(std::clamp(value + 0.5, 0.0, 255.0)) << shift;
            }
            out[left + column] = result;
        }
    }
}

Rect InkOf(const GlyphImage& glyph) {
    if (glyph.Kind == GlyphKind::None) return Rect{};
    const FT_Bitmap& pixels = glyph.Pixels;
    const int width = glyph.Box.Width(), height = glyph.Box.Height();
    const ColourSample sample{pixels, static_cast<double>(pixels.width) / width, static_cast<double>(pixels.rows) / height};
    const auto inked = [&](int column, int row) {
        // A coverage glyph's box has the size of its bitmap, so box offsets index the pixels
        // directly, without scaling.
        if (glyph.Kind == GlyphKind::Coverage) return pixels.buffer[static_cast<std::ptrdiff_t>(row) * pixels.pitch + column] != 0;
        return sample.At(column, row)[3] > 0.0;
    };
    // The bounds start inside out, so the first inked pixel sets all four. Right and bottom are
    // kept one past the last ink.
    int left = width, top = height, right = 0, bottom = 0;
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            if (!inked(column, row)) continue;
            left = std::min(left, column);
            right = std::max(right, column + 1);
            top = std::min(top, row);
            bottom = std::max(bottom, row + 1);
        }
    }
    // Still inside out means that no pixel had ink, as with a space.
    if (left >= right) return Rect{};
    return Rect{glyph.Box.Left + left, glyph.Box.Top + top, glyph.Box.Left + right, glyph.Box.Top + bottom};
}

}  // namespace quillon
