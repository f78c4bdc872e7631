#pragma once
// The octree colour quantizer: every pixel is sorted into an octree of colour space, and whenever
// the tree holds more leaves than colours allowed, the most recently made inner node of the
// deepest level that has one is folded into a single leaf. The leaves' average colours, in path
// order, make the palette.
//
// A tree that never folds holds each distinct colour in a leaf of its own, so its palette is the
// distinct colours in path order. The quantizer therefore first only counts the distinct colours
// in a small hash, and builds the tree (from the colours' first appearances, with all their hits)
// only once they are more than allowed: most images of text have a few dozen colours.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/image/Palette.h"
#include "reduce/DIB.h"

namespace quillon {

struct TOctreeNode {
    bool LeafFlag = false;
    std::int32_t Hits = 0;
    // Sums are kept in 64 bits: a bitmap of more than 8 million bright pixels overflows 32.
    std::int64_t SumRed = 0, SumGreen = 0, SumBlue = 0;
    TOctreeNode* NextAtLevel = nullptr;  // next inner node of the same level's fold list
    std::array<TOctreeNode*, 8> Children{};
};

class TColorQuantizer {
public:
    // depthBits is 1 to 8: the level at which leaves live. Without countFirst the tree is built
    // from the first pixel on, which gives the same palette more slowly.
    TColorQuantizer(std::int32_t colorLimit, std::int32_t depthBits, bool countFirst = true);
    TColorQuantizer(const TColorQuantizer&) = delete;
    TColorQuantizer& operator=(const TColorQuantizer&) = delete;
    ~TColorQuantizer();

    // Feeds every pixel of the reader's 24-bit bitmap, top row first, each row left to right.
    bool ScanRows(TDIBReader& reader);
    // Feeds a row of 24-bit pixels (blue, green, red), left to right.
    void AddRow(const std::uint8_t* pixels, int width);
    // Colours whose pixels must come out exactly, given before any pixel. Their pixels stay out
    // of the tree, and each one that occurs takes one of the allowed colours from its leaves.
    // At most ColorLimit - 1 are kept (the first ones), so that the tree keeps a leaf.
    void ReserveColors(const std::vector<PaletteEntry>& colors);
    // Feeds one pixel: inserts it, then folds while there are more leaves than allowed.
    void AddColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) { AddColor(red, green, blue, 1); }
    // Feeds hits pixels of one colour. Only a colour's first insertion can add a leaf and fold
    // (a reserved colour's first one counts it among the colours taken), and folding never looks
    // at the hits, so a colour fed once with all its hits, at the place of its first pixel, builds
    // the tree its pixels one by one would. A reserved colour's pixels stay out of the tree,
    // whatever their count.
    void AddColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::int64_t hits);
    // Writes the leaves' average colours in path order from entry 0; returns how many were written.
    // Entries after them are left untouched. Reserved colours that occurred join the tree first
    // where it has room for a leaf of their own, which is everywhere while it has not folded, so
    // that a palette of no more colours than allowed is the same as without reserving; where a
    // folded leaf covers one, it comes after the tree's colours. Nothing may be fed afterwards.
    int ExportColors(std::array<PaletteEntry, 256>& colors);

    // Child index of a colour at a level: red gives bit 2, green bit 1, blue bit 0.
    static int ChildIndex(std::uint8_t red, std::uint8_t green, std::uint8_t blue, int level);

    TOctreeNode* TreeRoot = nullptr;
    // While the colours are only counted: the distinct colours that would each have a leaf.
    std::int32_t LeafTotal = 0;
    std::array<TOctreeNode*, 8> FoldLists{};
    const std::int32_t ColorLimit;
    const std::int32_t DepthBits;

private:
    TOctreeNode* NewNode(int level);
    void FreeNode(TOctreeNode* node);
    void FreeSubtree(TOctreeNode* node);
    // Folds one node; false when there is no inner node left.
    bool FoldDeepest();
    void InsertColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::int64_t hits);
    // Folds while the leaves and the reserved colours seen are more than allowed.
    void FoldToLimit();
    // True when the colour's path meets no leaf: inserting it makes a leaf that holds it alone.
    bool HasRoomFor(std::uint32_t rgb) const;
    void JoinReservedColors();

    // Colours as red << 16 | green << 8 | blue.
    // The counting before the tree: each distinct colour (and each reserved one met) in the order
    // of its first pixel, with its hits, found through an open-addressed hash.
    struct CountedColor {
        std::uint32_t Rgb;
        std::int64_t Hits;
        bool Reserved;
    };
    static constexpr std::int32_t NotCounted = -1;
    static constexpr std::int32_t ReservedNotMet = -2;
    // The hash slot of the colour: its own, or the empty one where it would go.
    std::size_t SlotOf(std::uint32_t rgb) const;
    void CountColor(std::uint32_t rgb, std::int64_t hits);
    // Builds the tree from the counted colours and goes on with it.
    void StopCounting();
    int ExportCountedColors(std::array<PaletteEntry, 256>& colors);
    bool counting_ = false;
    std::vector<CountedColor> counted_;
    std::vector<std::uint32_t> slotKeys_;   // colour + 1; 0 for an empty slot
    std::vector<std::int32_t> slotPlaces_;  // index into counted_, or ReservedNotMet

    struct ReservedColor {
        std::uint32_t Rgb;
        bool Seen;
    };
    std::vector<ReservedColor> reserved_;
    std::int32_t reservedSeen_ = 0;
    // Reserved colours a folded leaf covers: they follow the tree's colours.
    std::vector<std::uint32_t> besideTree_;

    // Nodes come from blocks of raw storage owned here, each node made when it is first used, so
    // that a block's unused nodes cost no writes; freed nodes wait on a list for reuse.
    std::vector<std::unique_ptr<std::byte[]>> blocks_;
    std::size_t usedInLastBlock_ = 0;
    TOctreeNode* freeNodes_ = nullptr;
};

// A palette of colorCount entries made from the reader's colours (8 bits per channel; depth 8 in
// every use). With system colours the palette has 256 entries: the system default palette's first
// ten colours in entries 0 to 9, its last ten in 246 to 255, and the tree's 236 in between. Slots
// the tree does not fill are black. Each of the exact colours that the pixels hold gets an entry
// of its own (see TColorQuantizer::ReserveColors); one of the system colours needs none.
PaletteHandle MakeQuantizedPalette(TDIBReader& reader, std::int32_t colorCount, std::int32_t depthBits,
                                   bool withSystemColors, const std::vector<PaletteEntry>& exactColors = {});
// The same for the colours of several bitmaps together: one tree is fed with every reader's pixels.
PaletteHandle MakeQuantizedPalette(const std::vector<TDIBReader*>& readers, std::int32_t colorCount,
                                   std::int32_t depthBits, bool withSystemColors,
                                   const std::vector<PaletteEntry>& exactColors = {});

// A colour (0x00BBGGRR) and how many pixels have it.
struct ColourUse {
    std::uint32_t Colour = 0;
    std::int64_t Hits = 0;
};
// The same for colours counted beforehand, in the order their first pixels would be fed: the
// palette those pixels would give, the exact colours kept as for pixels.
PaletteHandle MakeQuantizedPalette(const std::vector<ColourUse>& uses, std::int32_t colorCount,
                                   std::int32_t depthBits, bool withSystemColors,
                                   const std::vector<PaletteEntry>& exactColors = {});

}  // namespace quillon
