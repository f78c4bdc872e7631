#pragma once
// Rendered grey-level glyphs kept for reuse: a text draws each distinct glyph many times, and
// loading, hinting and rendering it is most of the cost of drawing it. One cache belongs to one
// renderer; it holds at most a fixed number of coverage bytes, past which it starts afresh.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/image/Bitmap.h"

namespace quillon {

// A glyph's coverage (0 to 255 a pixel) and where it lies from the glyph's pixel origin: its top
// left pixel is Left to the right of the origin and Top above it.
struct GlyphCoverage {
    int Left = 0, Top = 0;
    int Width = 0, Rows = 0;
    int Pitch = 0;  // bytes from one row to the next
    const unsigned char* Buffer = nullptr;
};

// Lays the colour over the pixels with each pixel's coverage, the glyph's origin at (x, y);
// pixels outside clip stay as they are.
void DrawCoverage(Bitmap& bitmap, const GlyphCoverage& glyph, int x, int y, const Rect& clip, std::uint32_t colour);

class GlyphCache {
public:
    // The glyph of one face (a number the renderer gives each face it loads, never reused) at
    // one size, drawn at an offset of subpixelX sixty-fourths of a pixel to the right.
    struct Key {
        std::uint64_t Face;
        int PixelSize;
        unsigned Glyph;
        int SubpixelX;
        bool operator==(const Key&) const = default;
    };

    explicit GlyphCache(std::size_t mostBytes = DefaultBytes);

    // The glyph's coverage, rendered by render the first time (nothing when it draws nothing).
    // What render points to need only last until it returns: the coverage is copied. The result
    // stays valid until the next call.
    std::optional<GlyphCoverage> Find(const Key& key, const std::function<std::optional<GlyphCoverage>()>& render);

    std::size_t Bytes() const { return bytes_; }
    static constexpr std::size_t DefaultBytes = std::size_t{4} << 20;

private:
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Entry {
        bool Drawn = false;
        int Left = 0, Top = 0, Width = 0, Rows = 0;
        std::vector<unsigned char> Coverage;  // Width x Rows, rows back to back
    };
    const std::size_t mostBytes_;
    std::size_t bytes_ = 0;
    std::unordered_map<Key, Entry, KeyHash> entries_;
};

}  // namespace quillon
