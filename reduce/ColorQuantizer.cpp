/*
 * Reduces the colours of images to a palette of limited size with an octree whose leaves average
 * the colours that fall into them. While counting is on, AddColor only tallies distinct colours in
 * a hash table; once they pass the limit, StopCounting replays them into the tree. From then on
 * FoldToLimit merges the deepest nodes whenever there are too many leaves. Reserved colours stay
 * out of the tree until export, each one met taking a place from the limit, so that averaging
 * cannot alter them. The order of calls is ReserveColors, then the colours, then one export.
 */
#include "reduce/ColorQuantizer.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>
#include <stdexcept>
#include <type_traits>

#include "reduce/FixedPalettes.h"

namespace quillon {

namespace {

// Indexed by level, top bit first. The index stays below 8 because nodes at level DepthBits, at
// most 8, are leaves and have no children to choose.
constexpr std::array<std::uint8_t, 8> LevelMasks = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};
constexpr std::size_t NodesPerBlock = 4096;

// Counting keeps at most this many colours; a larger limit builds the tree at once.
constexpr std::int32_t MostCountedColors = 1 << 16;

std::uint32_t Rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return (std::uint32_t{red} << 16) | (std::uint32_t{green} << 8) | blue;
}

// The bits of a byte spread to every third bit, the top bit at bit 21.
constexpr std::array<std::uint32_t, 256> SpreadBits() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t value = 0; value < 256; ++value)
        for (int bit = 0; bit < 8; ++bit) table[value] |= ((value >> bit) & 1u) << (3 * bit);
    return table;
}
constexpr std::array<std::uint32_t, 256> Spread = SpreadBits();

// The child indices of a colour's path from the root, one octal digit a level: ordering colours
// by it orders their depth-8 leaves as the tree's depth-first walk meets them.
std::uint32_t PathKey(std::uint32_t rgb) {
    // Red, green and blue take bits 2, 1 and 0 of each digit, as in ChildIndex; the two must
    // change together. Colour 0x800000 gets the top digit 4, the root's child 4.
    return Spread[rgb >> 16] << 2 | Spread[(rgb >> 8) & 0xFF] << 1 | Spread[rgb & 0xFF];
}

PaletteEntry EntryOf(std::uint32_t rgb) {
    return PaletteEntry{static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                        static_cast<std::uint8_t>(rgb), 0};
}

}  // namespace

TColorQuantizer::TColorQuantizer(std::int32_t colorLimit, std::int32_t depthBits, bool countFirst)
    : ColorLimit(colorLimit), DepthBits(depthBits) {
    if (depthBits < 1 || depthBits > 8) throw std::invalid_argument("octree depth must be 1 to 8");
    // Only leaves of full depth hold one colour each.
    counting_ = countFirst && depthBits == 8 && colorLimit >= 1 && colorLimit <= MostCountedColors;
    if (counting_) {
        // Room for the allowed colours, one more and the reserved ones at a quarter full at most.
        std::size_t slots = 16;
        while (slots < 4 * static_cast<std::size_t>(colorLimit)) slots *= 2;
        // Keys are stored plus 1, so 0 marks an empty slot. SlotOf masks with the size less 1,
        // which needs a power of two: a limit of 236 asks for 944 slots and gets 1024.
        slotKeys_.assign(slots, 0);
        slotPlaces_.assign(slots, NotCounted);
        counted_.reserve(static_cast<std::size_t>(colorLimit) + 1);
    }
}

// This only returns the nodes to the free list; their memory goes with blocks_ afterwards.
TColorQuantizer::~TColorQuantizer() { FreeSubtree(TreeRoot); }

int TColorQuantizer::ChildIndex(std::uint8_t red, std::uint8_t green, std::uint8_t blue, int level) {
    const std::uint8_t m = LevelMasks[level];
    const int s = 7 - level;
    return (((red & m) >> s) << 2) | (((green & m) >> s) << 1) | ((blue & m) >> s);
}

TOctreeNode* TColorQuantizer::NewNode(int level) {
    static_assert(std::is_trivially_destructible_v<TOctreeNode>, "blocks are freed without destroying their nodes");
    static_assert(alignof(TOctreeNode) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    TOctreeNode* node;
    if (freeNodes_) {
        node = freeNodes_;
        // NextAtLevel serves two lists, the free nodes here and the inner nodes in FoldLists, so a
        // node must leave its fold list before it is reused.
        freeNodes_ = node->NextAtLevel;
        *node = TOctreeNode{};
    } else {
        if (blocks_.empty() || usedInLastBlock_ == NodesPerBlock) {
            // Growing blocks_ moves the owning pointers, not the nodes, so pointers held by the
            // tree and the lists stay valid.
            blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(NodesPerBlock * sizeof(TOctreeNode)));
            usedInLastBlock_ = 0;
        }
        node = new (blocks_.back().get() + sizeof(TOctreeNode) * usedInLastBlock_++) TOctreeNode{};
    }
    node->LeafFlag = level == DepthBits;
    if (node->LeafFlag) {
        ++LeafTotal;
    } else {
        // Inner nodes only: leaves cannot fold. Adding at the head makes the newest node of a
        // level fold first.
        node->NextAtLevel = FoldLists[level];
        FoldLists[level] = node;
    }
    return node;
}

void TColorQuantizer::FreeNode(TOctreeNode* node) {
    node->NextAtLevel = freeNodes_;
    freeNodes_ = node;
}

void TColorQuantizer::FreeSubtree(TOctreeNode* node) {
    if (!node) return;
    for (int i = 7; i >= 0; --i) {
        FreeSubtree(node->Children[i]);
        node->Children[i] = nullptr;
    }
    FreeNode(node);
}

// Must run before the first colour: while counting, it resets the colour's slot and would lose a
// place already given. Duplicates are skipped, and at most ColorLimit - 1 are kept, so that other
// colours have a place left: a limit of 236 takes 235.
void TColorQuantizer::ReserveColors(const std::vector<PaletteEntry>& colors) {
    for (const PaletteEntry& c : colors) {
        if (static_cast<std::int32_t>(reserved_.size()) >= ColorLimit - 1) break;
        const std::uint32_t rgb = Rgb(c.Red, c.Green, c.Blue);
        const auto same = [rgb](const ReservedColor& r) { return r.Rgb == rgb; };
        if (std::any_of(reserved_.begin(), reserved_.end(), same)) continue;
        reserved_.push_back({rgb, false});
        if (counting_) {
            const std::size_t slot = SlotOf(rgb);
            slotKeys_[slot] = rgb + 1;
            slotPlaces_[slot] = ReservedNotMet;
        }
    }
}

// Finds the slot that holds the colour or the empty one where it belongs; the probing ends only
// because the table keeps empty slots. The shift leaves 20 bits, enough for the largest table, 4 *
// 65536 = 2^18 slots.
std::size_t TColorQuantizer::SlotOf(std::uint32_t rgb) const {
    const std::size_t mask = slotKeys_.size() - 1;
    std::size_t slot = (rgb * 0x9E3779B1u >> 12) & mask;
    while (slotKeys_[slot] != 0 && slotKeys_[slot] != rgb + 1) slot = (slot + 1) & mask;
    return slot;
}

void TColorQuantizer::CountColor(std::uint32_t rgb, std::int64_t hits) {
    const std::size_t slot = SlotOf(rgb);
    std::int32_t& place = slotPlaces_[slot];
    // A place of 0 or more is an index into counted_. Hits of a reserved colour are not added, as
    // it is exported as itself.
    if (place >= 0) {
        CountedColor& known = counted_[static_cast<std::size_t>(place)];
        if (!known.Reserved) known.Hits += hits;
        return;
    }
    place = static_cast<std::int32_t>(counted_.size());
    if (slotKeys_[slot] == rgb + 1) {  // a reserved colour, met for the first time
        counted_.push_back({rgb, 0, true});
        for (ReservedColor& r : reserved_) r.Seen = r.Seen || r.Rgb == rgb;
        ++reservedSeen_;
    } else {
        slotKeys_[slot] = rgb + 1;
        counted_.push_back({rgb, hits, false});
        // While counting, LeafTotal is the number of ordinary colours, each of them a leaf to be.
        ++LeafTotal;
    }
    // The same test as in FoldToLimit, so counting ends at the colour that would cause the first
    // fold. With a limit of 4 and one reserved colour met, the fourth ordinary colour ends it.
    if (LeafTotal > ColorLimit - reservedSeen_) StopCounting();
}

// The replay yields the tree that direct insertion would have built: the node to fold is chosen by
// level and order of creation, not by hits, and nothing exceeds the limit before the last colour
// counted.
void TColorQuantizer::StopCounting() {
    counting_ = false;
    const std::vector<CountedColor> colors = std::move(counted_);
    slotKeys_ = {};
    slotPlaces_ = {};
    // The colours in the order of their first pixels, as the tree would have met them.
    LeafTotal = 0;
    reservedSeen_ = 0;
    for (const CountedColor& c : colors) {
        if (c.Reserved) ++reservedSeen_;
        else InsertColor(static_cast<std::uint8_t>(c.Rgb >> 16), static_cast<std::uint8_t>(c.Rgb >> 8),
                         static_cast<std::uint8_t>(c.Rgb), c.Hits);
        FoldToLimit();
    }
}

void TColorQuantizer::AddColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::int64_t hits) {
    if (counting_) return CountColor(Rgb(red, green, blue), hits);
    if (!reserved_.empty()) {
        const std::uint32_t rgb = Rgb(red, green, blue);
        for (ReservedColor& r : reserved_) {
            if (r.Rgb != rgb) continue;
            if (!r.Seen) {
                r.Seen = true;
                // The first meeting takes a place from the tree, which may have to fold at once to
                // give it up.
                ++reservedSeen_;
                FoldToLimit();
            }
            return;
        }
    }
    InsertColor(red, green, blue, hits);
    FoldToLimit();
}

// Walks down, creating missing nodes, to the first leaf. After a fold that leaf may lie above
// DepthBits, and the colour joins its average. Inner nodes gather no sums until they are folded.
void TColorQuantizer::InsertColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::int64_t hits) {
    TOctreeNode** slot = &TreeRoot;
    for (int level = 0;; ++level) {
        if (!*slot) *slot = NewNode(level);
        TOctreeNode* node = *slot;
        if (node->LeafFlag) {
            node->Hits += static_cast<std::int32_t>(hits);
            node->SumRed += red * hits;
            node->SumGreen += green * hits;
            node->SumBlue += blue * hits;
            return;
        }
        slot = &node->Children[ChildIndex(red, green, blue, level)];
    }
}

// Loops because one fold may not lower the total: a node with a single child merely takes that
// child's place as a leaf.
void TColorQuantizer::FoldToLimit() {
    // Only a tree that is a single leaf has nothing left to fold (with a limit below 1).
    while (LeafTotal > ColorLimit - reservedSeen_ && FoldDeepest()) {
    }
}

// The path has to break off at a missing child; if it ended in a leaf, the colour would be mixed
// into that leaf's average.
bool TColorQuantizer::HasRoomFor(std::uint32_t rgb) const {
    const auto red = static_cast<std::uint8_t>(rgb >> 16), green = static_cast<std::uint8_t>(rgb >> 8),
               blue = static_cast<std::uint8_t>(rgb);
    const TOctreeNode* node = TreeRoot;
    for (int level = 0; node; ++level) {
        if (node->LeafFlag) return false;
        node = node->Children[ChildIndex(red, green, blue, level)];
    }
    return true;
}

// Reserved colours that were never met are dropped and take no palette entry. Inserting needs no
// fold afterwards, as FoldToLimit has kept a place for each one met. At a depth below 8 two of
// them can share a leaf's path; the second then goes to besideTree_.
void TColorQuantizer::JoinReservedColors() {
    for (const ReservedColor& r : reserved_) {
        if (!r.Seen) continue;
        if (HasRoomFor(r.Rgb)) {
            // Alone in its leaf, the colour is the leaf's average however many pixels it has.
            InsertColor(static_cast<std::uint8_t>(r.Rgb >> 16), static_cast<std::uint8_t>(r.Rgb >> 8),
                        static_cast<std::uint8_t>(r.Rgb), 1);
        } else {
            besideTree_.push_back(r.Rgb);
        }
    }
    reserved_.clear();
    reservedSeen_ = 0;
}

// Folds the newest node of the deepest level that has inner nodes. Its children are all leaves,
// since an inner child would be listed one level deeper, so their sums are complete and freeing
// them leaves FoldLists intact.
bool TColorQuantizer::FoldDeepest() {
    int level = DepthBits - 1;
    while (level > 0 && !FoldLists[level]) --level;
    TOctreeNode* node = FoldLists[level];
    if (!node) return false;
    FoldLists[level] = node->NextAtLevel;
    node->NextAtLevel = nullptr;

    std::int64_t red = 0, green = 0, blue = 0;
    int folded = 0;
    for (TOctreeNode*& child : node->Children) {
        if (!child) continue;
        red += child->SumRed;
        green += child->SumGreen;
        blue += child->SumBlue;
        node->Hits += child->Hits;
        FreeSubtree(child);
        child = nullptr;
        ++folded;
    }
    node->LeafFlag = true;
    node->SumRed = red;
    node->SumGreen = green;
    node->SumBlue = blue;
    // Three children become one leaf, so the total drops by 2; a single child changes nothing.
    LeafTotal -= folded - 1;
    return true;
}

bool TColorQuantizer::ScanRows(TDIBReader& reader) {
    const int width = reader.SourceBitmap.GetWidth(), height = reader.SourceBitmap.GetHeight();
    for (int y = 0; y < height; ++y) AddRow(reader.RowAddress(y), width);
    return true;
}

void TColorQuantizer::AddRow(const std::uint8_t* pixels, int width) {
    // A run of one colour is fed at once: only its first pixel can add a leaf or fold.
    for (int x = 0; x < width;) {
        const std::uint8_t* first = pixels + 3 * static_cast<std::ptrdiff_t>(x);
        int end = x + 1;
        while (end < width && std::memcmp(pixels + 3 * static_cast<std::ptrdiff_t>(end), first, 3) == 0) ++end;
        AddColor(first[2], first[1], first[0], end - x);
        x = end;
    }
}

// Counted colours are distinct and so are their path keys, which makes the sorted order definite
// and equal to that of the tree walk. Nothing may be fed afterwards: counted_ is emptied while
// slotPlaces_ still refers to it.
int TColorQuantizer::ExportCountedColors(std::array<PaletteEntry, 256>& colors) {
    std::vector<std::pair<std::uint32_t, PaletteEntry>> leaves;
    leaves.reserve(counted_.size());
    for (const CountedColor& c : counted_) {
        // A reserved colour joins alone in its leaf; a colour fed without pixels averages to black.
        const PaletteEntry entry = c.Reserved || c.Hits != 0 ? EntryOf(c.Rgb) : PaletteEntry{};
        leaves.emplace_back(PathKey(c.Rgb), entry);
    }
    std::sort(leaves.begin(), leaves.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const std::size_t count = std::min(leaves.size(), colors.size());
    for (std::size_t i = 0; i < count; ++i) colors[i] = leaves[i].second;
    counted_.clear();
    reserved_.clear();
    reservedSeen_ = 0;
    return static_cast<int>(count);
}

int TColorQuantizer::ExportColors(std::array<PaletteEntry, 256>& colors) {
    if (counting_) return ExportCountedColors(colors);
    JoinReservedColors();
    int index = 0;
    // Depth first, children in index order: an explicit stack of the nodes still to visit.
    std::vector<const TOctreeNode*> pending;
    if (TreeRoot) pending.push_back(TreeRoot);
    while (!pending.empty()) {
        const TOctreeNode* node = pending.back();
        pending.pop_back();
        if (node->LeafFlag) {
            if (index >= static_cast<int>(colors.size())) break;
            PaletteEntry& e = colors[static_cast<std::size_t>(index++)];
            // Without hits the average would divide by zero. Otherwise it is truncated: reds 10
            // and 13 with one hit each give 23 / 2 = 11.
            if (node->Hits == 0) {
                e = PaletteEntry{};
            } else {
                e = PaletteEntry{static_cast<std::uint8_t>(node->SumRed / node->Hits),
                                 static_cast<std::uint8_t>(node->SumGreen / node->Hits),
                                 static_cast<std::uint8_t>(node->SumBlue / node->Hits), 0};
            }
            continue;
        }
        // Pushed from 7 down, so that child 0 is popped first.
        for (int i = 7; i >= 0; --i)
            if (node->Children[i]) pending.push_back(node->Children[i]);
    }
    for (std::uint32_t rgb : besideTree_) {
        if (index >= static_cast<int>(colors.size())) break;
        colors[static_cast<std::size_t>(index++)] = EntryOf(rgb);
    }
    return index;
}

PaletteHandle MakeQuantizedPalette(TDIBReader& reader, std::int32_t colorCount, std::int32_t depthBits,
                                   bool withSystemColors, const std::vector<PaletteEntry>& exactColors) {
    return MakeQuantizedPalette(std::vector<TDIBReader*>{&reader}, colorCount, depthBits, withSystemColors,
                                exactColors);
}

namespace {

// Without system colours the palette has colorCount entries, held to 1 to 256. With them
// colorCount has no effect: there are 256 entries, with the quantized colours at 10 to 245.
PaletteHandle QuantizedPalette(const std::function<void(TColorQuantizer&)>& feed, std::int32_t colorCount,
                               std::int32_t depthBits, bool withSystemColors,
                               const std::vector<PaletteEntry>& exactColors) {
    std::int32_t n = std::clamp(colorCount, 1, 256);
    std::vector<PaletteEntry> entries(static_cast<std::size_t>(n));
    std::size_t offset = 0;
    std::vector<PaletteEntry> reserved = exactColors;
    if (withSystemColors) {
        const PaletteHandle system = MakeDefaultPalette();
        entries.assign(256, PaletteEntry{});
        // The default palette's entries 0 to 9 keep their places and 10 to 19 move to 246 to 255,
        // so it must have at least 20.
        for (std::size_t i = 0; i < 10; ++i) {
            entries[i] = system->Entry(i);
            entries[246 + i] = system->Entry(10 + i);
        }
        n = 236;
        offset = 10;
        // A system colour is in the palette already: its pixels find it there.
        const auto isSystemColor = [&system](const PaletteEntry& c) {
            return std::any_of(system->Entries().begin(), system->Entries().end(), [&c](const PaletteEntry& s) {
                return s.Red == c.Red && s.Green == c.Green && s.Blue == c.Blue;
            });
        };
        // Reserving such a colour would spend one of the 236 places on a duplicate.
        std::erase_if(reserved, isSystemColor);
    }
    std::array<PaletteEntry, 256> colors{};  // slots the tree leaves empty stay black
    {
        TColorQuantizer quantizer(n, depthBits);
        quantizer.ReserveColors(reserved);
        feed(quantizer);
        quantizer.ExportColors(colors);
    }
    for (std::int32_t i = 0; i < n; ++i) {
        const PaletteEntry& c = colors[static_cast<std::size_t>(i)];
        entries[offset + static_cast<std::size_t>(i)] = PaletteEntry{c.Red, c.Green, c.Blue, 0};
    }
    return std::make_unique<Palette>(std::move(entries));
}

}  // namespace

PaletteHandle MakeQuantizedPalette(const std::vector<TDIBReader*>& readers, std::int32_t colorCount,
                                   std::int32_t depthBits, bool withSystemColors,
                                   const std::vector<PaletteEntry>& exactColors) {
    return QuantizedPalette(
        [&readers](TColorQuantizer& quantizer) {
            // One quantizer takes all the images, so they share the palette. Their order can
            // change the result, as folding depends on which colours come first. The pointers must
            // not be null.
            for (TDIBReader* reader : readers) quantizer.ScanRows(*reader);
        },
        colorCount, depthBits, withSystemColors, exactColors);
}

PaletteHandle MakeQuantizedPalette(const std::vector<ColourUse>& uses, std::int32_t colorCount, std::int32_t depthBits,
                                   bool withSystemColors, const std::vector<PaletteEntry>& exactColors) {
    return QuantizedPalette(
        [&uses](TColorQuantizer& quantizer) {
            // Colour holds red in its low byte, the reverse of Rgb above: 0x0000FF is pure red
            // here.
            for (const ColourUse& use : uses)
                quantizer.AddColor(static_cast<std::uint8_t>(use.Colour), static_cast<std::uint8_t>(use.Colour >> 8),
                                   static_cast<std::uint8_t>(use.Colour >> 16), use.Hits);
        },
        colorCount, depthBits, withSystemColors, exactColors);
}

}  // namespace quillon
