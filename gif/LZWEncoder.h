#pragma once
// The dictionary coder of GIF image data (GIF89a appendix F): greedy longest-match LZW with a
// clear code first and whenever the next code to assign would be 4095.

#include <algorithm>
#include <cstdint>
#include <memory>

#include "gif/ChildCodeCache.h"
#include "gif/GIFEncoder.h"
#include "gif/HashTable.h"

namespace quillon {

// LZW coding of one frame. Final, so that the per-pixel loop calls the code steps directly.
class TLZWEncoder final : public TGIFEncoder {
public:
    std::string ClassName() const override { return "TLZWEncoder"; }

protected:
    void OutputCode(std::uint16_t code) override { PackDictionaryCode(code, NextCode); }
    void EmitClear() override;
    void CompressPixels() override;

private:
    // Codes the pixels from pixel up to end, which all lie in one row (or, not interlaced, in the
    // frame) and are known to be below the colour limit.
    void CompressSpan(const std::uint8_t* pixel, const std::uint8_t* end);
    // Sends PrefixCode when NextCode has reached NextBoundary, then goes on as every miss does
    // with pixel, whose key's free slot is slot.
    [[gnu::noinline]] void SendAtBoundary(std::uint8_t pixel, std::uint32_t slot);
    // Stores CompressSpan's locals. Kept out of line: inlined, the compiler pairs the bit buffer
    // and its count into one vector register for the whole loop (noise frame of
    // bench/lzw_encode: 4% slower).
    [[gnu::noinline]] void StoreCodingState(std::uint32_t prefix, std::uint32_t nextCode, std::uint32_t bitBuffer,
                                            std::uint32_t bitsHeld);
    // The first NextCode at which a miss needs more than writing the code and storing the new
    // entry: the code written then is the last of its width, or the table is full.
    std::uint32_t NextBoundary() const { return std::min<std::uint32_t>(MaxCodeValue + 1u, LastAssignableCode + 1u); }

    // Code 4095 is never assigned: the table is cleared instead, so no code is wider than 12 bits.
    static constexpr std::uint16_t LastAssignableCode = 4094;

    std::uint16_t PrefixCode = 0;
    std::uint16_t NextCode = 0;
    std::unique_ptr<THashTable> Dictionary;
    // Cleared with the dictionary. A member, not a separate allocation, so that the hot loop
    // reaches it through the pointer it already holds.
    ChildCodeCache LastChild;
    // The codes of the strings of a literal and one more pixel, by (literal << 8) | pixel, as
    // (generation << 12) | code: a clear only moves to the next generation. Such strings are
    // most of the codes of noisy pixels, and a direct table answers them without a hash or a
    // probe. Used from code size 7 on, where the dictionary could never have refused an entry
    // for want of a free slot (at most 3965 codes between clears, 4004 slots on each probe
    // cycle), so that the codes sent are the same; and only for frames of at least PairCount
    // pixels, which make up for setting the table up.
    static constexpr std::uint32_t PairCount = 1 << 16;
    std::unique_ptr<std::uint32_t[]> PairCodes;
    std::uint32_t PairGeneration = 0;
    std::uint32_t LiteralLimit = 0;  // prefixes below it are looked up in PairCodes; 0 without it
};

}  // namespace quillon
