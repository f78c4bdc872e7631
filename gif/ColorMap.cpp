/*
 * Keeps a colour table as packed red, green, blue triples and can look colours up, add and remove
 * them, reorder them by use, and convert the table to and from palettes and streams. The loaders
 * start with Clear, reserve room through GrowTo, fill the triples and set the count last. Pixels
 * refer to colours by position, so moving entries has to go together with remapping the pixels.
 * The sorted_ flag is shared state: ReorderByUse sets it, appending or removing a colour drops it,
 * and FindColor picks its search direction by it.
 */
#include "gif/ColorMap.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "gif/GIFItem.h"
#include "gif/GIFMessages.h"
#include "gif/GIFStreamIO.h"
#include "reduce/GIFException.h"

namespace quillon {

namespace {

// A TColor holds red in its lowest byte, then green, then blue: 0x00332211 gives red 0x11, green
// 0x22 and blue 0x33.
std::uint8_t Red(TColor color) { return static_cast<std::uint8_t>(color & 0xFF); }
std::uint8_t Green(TColor color) { return static_cast<std::uint8_t>((color >> 8) & 0xFF); }
std::uint8_t Blue(TColor color) { return static_cast<std::uint8_t>((color >> 16) & 0xFF); }

// The quicksort whose handling of equal counts decides the order of equally used colours;
// it must stay exactly this one for files to come out the same.
void SortPairs(TUsageTable& pairs, int left, int right) {
    int i = left;
    do {
        i = left;
        int j = right;
        // Copied, not referenced, because the swaps below may move the pivot element.
        const std::int32_t pivot = pairs[static_cast<std::size_t>((left + right) / 2)].Count;
        do {
            while (pairs[static_cast<std::size_t>(i)].Count > pivot) ++i;
            while (pairs[static_cast<std::size_t>(j)].Count < pivot) --j;
            // Equal counts are swapped too, so entries used equally often can change places.
            if (i <= j) {
                std::swap(pairs[static_cast<std::size_t>(i)], pairs[static_cast<std::size_t>(j)]);
                ++i;
                --j;
            }
        } while (i <= j);
        // The left part is sorted by recursion and the right part by the next turn of the outer
        // loop.
        if (left < j) SortPairs(pairs, left, j);
        left = i;
    } while (i < right);
}

}  // namespace

void TGIFColorMap::Clear() {
    triples_.reset();
    colorCount_ = 0;
    allocatedCount_ = 0;
    sorted_ = false;
}

// Capacity goes to 16 first, then to multiples of 32, capped at MaxColors: 17 gives (17 + 31) / 32
// * 32 = 32, and 33 gives 64. Only the colours in use are carried over; the rest of the new buffer
// is zero.
void TGIFColorMap::GrowTo(int n) {
    if (n < allocatedCount_) return;
    int allocate = n <= 16 ? 16 : (n + 31) / 32 * 32;
    allocate = std::min(allocate, MaxColors);
    auto grown = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(allocate) * 3);
    if (triples_) std::memcpy(grown.get(), triples_.get(), static_cast<std::size_t>(colorCount_) * 3);
    triples_ = std::move(grown);
    allocatedCount_ = allocate;
}

// Returns -1 when the colour is absent. If a colour occurs twice, a sorted table gives its first
// position and an unsorted one its last.
int TGIFColorMap::FindColor(TColor color) const {
    const std::uint8_t r = Red(color), g = Green(color), b = Blue(color);
    auto matches = [&](int i) {
        const std::uint8_t* entry = triples_.get() + i * 3;
        return entry[0] == r && entry[1] == g && entry[2] == b;
    };
    // A sorted map has its most used colours first, an unsorted one its newest last.
    if (sorted_) {
        for (int i = 0; i < colorCount_; ++i)
            if (matches(i)) return i;
    } else {
        for (int i = colorCount_ - 1; i >= 0; --i)
            if (matches(i)) return i;
    }
    return -1;
}

int TGIFColorMap::Append(TColor color) {
    if (colorCount_ >= MaxColors) throw GIFException(gifmsg::ColorTableOverflow);
    // Must come before the entry pointer is taken, since growing replaces the buffer.
    if (colorCount_ == allocatedCount_) GrowTo(colorCount_ + 1);
    std::uint8_t* entry = triples_.get() + colorCount_ * 3;
    entry[0] = Red(color);
    entry[1] = Green(color);
    entry[2] = Blue(color);
    ++colorCount_;
    sorted_ = false;
    NotifyChanged();
    return colorCount_ - 1;
}

int TGIFColorMap::FindOrAppend(TColor color) {
    const int found = FindColor(color);
    return found >= 0 ? found : Append(color);
}

// Later entries move down by one, so pixel indices have to be remapped as well; FreeOneEntry does
// that before it calls this.
void TGIFColorMap::RemoveAt(int index) {
    if (index < 0 || index >= colorCount_) throw GIFException(gifmsg::InvalidColorIndex);
    --colorCount_;
    std::uint8_t* entry = triples_.get() + index * 3;
    // The count is already lowered: removing index 1 of 5 moves 4 - 1 = 3 triples.
    std::memmove(entry, entry + 3, static_cast<std::size_t>(colorCount_ - index) * 3);
    sorted_ = false;
    NotifyChanged();
}

// An index out of range gives a warning and then the first colour; only an empty table throws.
TColor TGIFColorMap::ColorAt(int index) const {
    if (index < 0 || index >= colorCount_) {
        ReportWarning(WarningSeverity, gifmsg::InvalidColorIndex);
        if (colorCount_ == 0) throw GIFException(gifmsg::ColorTableEmpty);
        index = 0;
    }
    const std::uint8_t* entry = triples_.get() + index * 3;
    return entry[0] | (entry[1] << 8) | (static_cast<TColor>(entry[2]) << 16);
}

// The smallest number of bits that can index the table, at least 1 unless it is empty: 5 colours
// need 3 bits, 1 colour needs 1.
int TGIFColorMap::BitDepth() const {
    if (colorCount_ == 0) return 0;
    int bits = 1;
    while ((1 << bits) < colorCount_) ++bits;
    return bits;
}

void TGIFColorMap::LoadFromPalette(const Palette* palette) {
    Clear();
    if (!palette) return;
    PaletteEntry entries[MaxColors];
    const int n = static_cast<int>(palette->GetEntries(0, MaxColors, entries));
    if (n == 0) return;
    GrowTo(n);
    for (int i = 0; i < n; ++i) {
        triples_[i * 3] = entries[i].Red;
        triples_[i * 3 + 1] = entries[i].Green;
        triples_[i * 3 + 2] = entries[i].Blue;
    }
    colorCount_ = n;
    NotifyChanged();
}

// The source has four bytes per entry with blue first, so the order is reversed and the fourth
// byte ignored. Entries beyond MaxColors are dropped.
void TGIFColorMap::LoadFromColorTable(const std::uint8_t* table, int n) {
    Clear();
    if (n <= 0) return;
    n = std::min(n, MaxColors);
    GrowTo(n);
    for (int i = 0; i < n; ++i) {
        triples_[i * 3] = table[i * 4 + 2];
        triples_[i * 3 + 1] = table[i * 4 + 1];
        triples_[i * 3 + 2] = table[i * 4];
    }
    colorCount_ = n;
    NotifyChanged();
}

std::unique_ptr<Palette> TGIFColorMap::MakePalette() const {
    if (colorCount_ == 0) return nullptr;
    std::vector<PaletteEntry> entries(static_cast<std::size_t>(colorCount_));
    for (int i = 0; i < colorCount_; ++i)
        entries[static_cast<std::size_t>(i)] = {triples_[i * 3], triples_[i * 3 + 1], triples_[i * 3 + 2],
                                                PaletteNoCollapse};
    return std::make_unique<Palette>(std::move(entries));
}

void TGIFColorMap::WriteTable(Stream& stream) const {
    if (colorCount_ == 0) return;
    stream.WriteBuffer(triples_.get(), static_cast<std::size_t>(colorCount_) * 3);
    static constexpr std::uint8_t zeroTriple[3] = {0, 0, 0};
    // Black fills the table up to a power of two: 5 colours are followed by 3 zero triples to make
    // 8.
    for (int i = colorCount_; i < (1 << BitDepth()); ++i) stream.WriteBuffer(zeroTriple, 3);
}

void TGIFColorMap::ReadTable(Stream& stream, int n) {
    Clear();
    if (n <= 0) return;
    GrowTo(n);
    ReadExact(stream, triples_.get(), static_cast<std::size_t>(n) * 3);
    // Set only after the read, so a read that throws leaves a table without colours.
    colorCount_ = n;
}

void TGIFColorMap::Assign(const Persistent& source) {
    const auto* other = dynamic_cast<const TGIFColorMap*>(&source);
    if (!other) {
        Persistent::Assign(source);
        return;
    }
    if (other == this) return;
    Clear();
    allocatedCount_ = other->allocatedCount_;
    colorCount_ = other->colorCount_;
    sorted_ = other->sorted_;
    if (allocatedCount_ > 0) {
        // The capacity is taken over with the count, so the buffer is made to that size although
        // only the used triples are copied.
        triples_ = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(allocatedCount_) * 3);
        std::memcpy(triples_.get(), other->triples_.get(), static_cast<std::size_t>(colorCount_) * 3);
    }
    NotifyChanged();
}

// Returns false, changing nothing, for a table of at most one colour.
bool TGIFColorMap::ReorderByUse() {
    if (colorCount_ <= 1) return false;
    sorted_ = true;
    TUsageTable pairs{};
    CountUse(pairs);
    SortPairs(pairs, 0, colorCount_ - 1);

    bool unchanged = true;
    for (int k = 0; k < colorCount_ && unchanged; ++k) unchanged = pairs[static_cast<std::size_t>(k)].Index == k;
    if (unchanged) return true;

    // Maps old index to new place. With counts 2, 9, 0 the sorted pairs name indices 1, 0, 2, so
    // map[1] = 0, map[0] = 1 and map[2] = 2.
    TIndexMap map{};
    for (int k = 0; k < colorCount_; ++k)
        map[static_cast<std::size_t>(pairs[static_cast<std::size_t>(k)].Index)] = static_cast<std::uint8_t>(k);
    RemapPixels(map);

    // Sized by capacity, not count, so that allocatedCount_ still describes the buffer.
    auto reordered = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(allocatedCount_) * 3);
    for (int k = 0; k < colorCount_; ++k)
        std::memcpy(reordered.get() + map[static_cast<std::size_t>(k)] * 3, triples_.get() + k * 3, 3);
    triples_ = std::move(reordered);

    // Counts now fall from front to back, so the first zero ends the used colours; in the example
    // above the table shrinks to 2.
    for (int k = 0; k < colorCount_; ++k) {
        if (pairs[static_cast<std::size_t>(k)].Count == 0) {
            colorCount_ = k;
            break;
        }
    }
    NotifyChanged();
    return true;
}

}  // namespace quillon
