#include "platform/text/GlyphCache.h"

#include <algorithm>
#include <cstring>

namespace quillon {

namespace {

// The colour over one channel value with the coverage (0 to 255), rounded to the nearest.
std::uint32_t BlendChannel(std::uint32_t back, std::uint32_t fore, unsigned coverage) {
    return (back * (255 - coverage) + fore * coverage + 127) / 255;
}

}  // namespace

void DrawCoverage(Bitmap& bitmap, const GlyphCoverage& glyph, int x0, int y0, const Rect& clip, std::uint32_t colour) {
    const int left = x0 + glyph.Left, top = y0 - glyph.Top;
    const Rect within{std::max(clip.Left, 0), std::max(clip.Top, 0), std::min(clip.Right, bitmap.GetWidth()),
                      std::min(clip.Bottom, bitmap.GetHeight())};
    const int first = std::max(0, within.Left - left), last = std::min(glyph.Width, within.Right - left);
    // The job's text images are 24 bits: their rows are blended in place.
    const bool rows24 = bitmap.GetPixelFormat() == PixelFormat::Bits24;
    const unsigned red = colour & 0xFF, green = (colour >> 8) & 0xFF, blue = (colour >> 16) & 0xFF;
    for (int row = 0; row < glyph.Rows; ++row) {
        const int y = top + row;
        if (y < within.Top || y >= within.Bottom || first >= last) continue;
        const unsigned char* coverage = glyph.Buffer + static_cast<std::ptrdiff_t>(row) * glyph.Pitch;
        if (rows24) {
            std::uint8_t* pixels = bitmap.ScanLine(y);
            for (int column = first; column < last; ++column) {
                const unsigned c = coverage[column];
                if (c == 0) continue;
                std::uint8_t* p = pixels + 3 * static_cast<std::ptrdiff_t>(left + column);
                p[0] = static_cast<std::uint8_t>(BlendChannel(p[0], blue, c));
                p[1] = static_cast<std::uint8_t>(BlendChannel(p[1], green, c));
                p[2] = static_cast<std::uint8_t>(BlendChannel(p[2], red, c));
            }
            continue;
        }
        for (int column = first; column < last; ++column) {
            const unsigned c = coverage[column];
            if (c == 0) continue;
            const int x = left + column;
            const std::uint32_t under = bitmap.GetPixel(x, y);
            std::uint32_t result = 0;
            for (int shift = 0; shift <= 16; shift += 8)
                result |= BlendChannel((under >> shift) & 0xFF, (colour >> shift) & 0xFF, c) << shift;
            bitmap.SetPixel(x, y, result);
        }
    }
}

std::size_t GlyphCache::KeyHash::operator()(const Key& k) const {
    std::uint64_t h = k.Face * 0x9E3779B97F4A7C15ull;
    h ^= (static_cast<std::uint64_t>(k.Glyph) << 32 | static_cast<std::uint32_t>(k.PixelSize)) + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2);
    h ^= static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.SubpixelX)) + (h << 6) + (h >> 2);
    return static_cast<std::size_t>(h);
}

GlyphCache::GlyphCache(std::size_t mostBytes) : mostBytes_(mostBytes) {}

std::optional<GlyphCoverage> GlyphCache::Find(const Key& key, const std::function<std::optional<GlyphCoverage>()>& render) {
    auto found = entries_.find(key);
    if (found == entries_.end()) {
        Entry entry;
        if (const std::optional<GlyphCoverage> made = render()) {
            entry.Drawn = true;
            entry.Left = made->Left;
            entry.Top = made->Top;
            entry.Width = made->Width;
            entry.Rows = made->Rows;
            entry.Coverage.resize(static_cast<std::size_t>(made->Width) * static_cast<std::size_t>(made->Rows));
            for (int row = 0; row < made->Rows; ++row)
                std::memcpy(entry.Coverage.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(made->Width),
                            made->Buffer + static_cast<std::ptrdiff_t>(row) * made->Pitch, static_cast<std::size_t>(made->Width));
        }
        // Each entry costs its coverage and a little for itself.
        const std::size_t cost = entry.Coverage.size() + sizeof(Entry) + sizeof(Key);
        if (bytes_ + cost > mostBytes_) {
            entries_.clear();
            bytes_ = 0;
        }
        bytes_ += cost;
        found = entries_.emplace(key, std::move(entry)).first;
    }
    const Entry& e = found->second;
    if (!e.Drawn) return std::nullopt;
    return GlyphCoverage{e.Left, e.Top, e.Width, e.Rows, e.Width, e.Coverage.data()};
}

}  // namespace quillon
