/*
 * Keeps rendered coverage for reuse and draws such coverage with plain blending. Find calls render
 * just on a miss, packs the rows into an entry of its own and hands out a view into that entry.
 * When a new entry would pass the byte limit, the whole map is emptied first, which ends the life
 * of earlier views.
 */
#include "platform/text/GlyphCache.h"

#include <algorithm>
#include <cstring>

#include "platform/text/GlyphBlending.h"

namespace quillon {

void DrawCoverage(Bitmap& bitmap, const GlyphCoverage& glyph, int x, int y, const Rect& clip, std::uint32_t colour) {
    // BlendCoverage expects a clip inside the bitmap, so the caller's is cut to it here.
    const Rect within{std::max(clip.Left, 0), std::max(clip.Top, 0), std::min(clip.Right, bitmap.GetWidth()),
                      std::min(clip.Bottom, bitmap.GetHeight())};
    if (within.Width() <= 0 || within.Height() <= 0) return;
    BlendCoverage(bitmap, CoverageImage(glyph), x, y, colour, EdgeRule{}, within);
}

std::size_t GlyphCache::KeyHash::operator()(const Key& k) const {
    std::uint64_t h = k.Face * 0x9E3779B97F4A7C15ull;
    // The glyph fills the upper 32 bits and the size the lower; the unsigned cast keeps a negative
    // size from spreading into the glyph's half.
    h ^= (static_cast<std::uint64_t>(k.Glyph) << 32 | static_cast<std::uint32_t>(k.PixelSize)) + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2);
    h ^= static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.SubpixelX)) + (h << 6) + (h >> 2);
    return static_cast<std::size_t>(h);
}

GlyphCache::GlyphCache(std::size_t mostBytes) : mostBytes_(mostBytes) {}

std::optional<GlyphCoverage> GlyphCache::Find(const Key& key, const std::function<std::optional<GlyphCoverage>()>& render) {
    auto found = entries_.find(key);
    if (found == entries_.end()) {
        Entry entry;
        // A glyph that renders to nothing is stored as well, with Drawn false, so it is not
        // rendered again at each use.
        if (const std::optional<GlyphCoverage> made = render()) {
            entry.Drawn = true;
            entry.Left = made->Left;
            entry.Top = made->Top;
            entry.Width = made->Width;
            entry.Rows = made->Rows;
            entry.Coverage.resize(static_cast<std::size_t>(made->Width) * static_cast<std::size_t>(made->Rows));
            // Copied row by row because the source's pitch may differ from its width; the packed
            // copy's pitch is simply Width.
            for (int row = 0; row < made->Rows; ++row)
                std::memcpy(entry.Coverage.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(made->Width),
                            made->Buffer + static_cast<std::ptrdiff_t>(row) * made->Pitch, static_cast<std::size_t>(made->Width));
        }
        // Each entry costs its coverage and a little for itself.
        const std::size_t cost = entry.Coverage.size() + sizeof(Entry) + sizeof(Key);
        // Emptying comes before the insertion, so the new entry survives and the view returned
        // below is valid.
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
