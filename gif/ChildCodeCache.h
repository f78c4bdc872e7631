#pragma once
// A front for the LZW dictionary: per code, one pixel it is often extended by and the code that
// names the longer string.

#include <cstdint>
#include <cstring>

namespace quillon {

// Runs and repeated strings extend a code by the same pixel again and again; this answers those
// lookups with one load instead of a hash and a probe (bench/lzw_encode: text and gradient frames
// 2 to 2.5 times faster). It only ever holds pairs the dictionary holds too, so the codes sent
// are the same with or without it.
class ChildCodeCache {
public:
    static constexpr std::uint32_t CodeCount = 4096;

    ChildCodeCache() { Reset(); }
    void Reset() { std::memset(Entries, 0xFF, sizeof Entries); }

    // The code of prefix extended by pixel, or -1 when that is not the pair remembered.
    int Find(std::uint32_t prefix, std::uint32_t pixel) const {
        const std::uint32_t entry = Entries[prefix];
        return (entry >> 16) == pixel ? static_cast<int>(entry & 0xFFFF) : -1;
    }
    // For a pair the dictionary answered: it replaces the pair remembered for prefix.
    void Remember(std::uint32_t prefix, std::uint32_t pixel, std::uint32_t code) {
        Entries[prefix] = (pixel << 16) | code;
    }
    // For a pair just added to the dictionary: it only takes an empty place, so a child that
    // lookups keep finding is not pushed out by one that may never be used (text frame of
    // bench/lzw_encode: 8% faster than always remembering the newest).
    void RememberNew(std::uint32_t prefix, std::uint32_t pixel, std::uint32_t code) {
        const std::uint32_t entry = Entries[prefix];
        Entries[prefix] = entry == Empty ? (pixel << 16) | code : entry;
    }

private:
    // (pixel << 16) | code; all ones (pixel 0xFFFF, never matched) when empty.
    static constexpr std::uint32_t Empty = 0xFFFFFFFF;
    std::uint32_t Entries[CodeCount];
};

}  // namespace quillon
