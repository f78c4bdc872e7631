#include "gif/HashTable.h"

#include <cstring>

namespace quillon {

namespace {

// The doubling walk cycles through at most 4005 slots, while code sizes below 7 assign up to 4089
// codes between clears. Input crafted to put its keys on one cycle could fill it, and an unbounded
// walk would then never end; a bounded one reports "not found" and the entry is left out.
constexpr int MaxProbes = THashTable::Size;

}  // namespace

void THashTable::Reset() { std::memset(Entries, 0xFF, sizeof Entries); }

bool THashTable::Insert(std::uint32_t key, std::uint16_t code) {
    std::uint32_t slot = Hash(key);
    for (int probes = 0; probes < MaxProbes; ++probes) {
        if ((Entries[slot] >> 12) == FreeKey) {
            Entries[slot] = (key << 12) | (code & 0xFFFu);
            return true;
        }
        slot = Next(slot);
    }
    return false;
}

int THashTable::ProbeFurther(std::uint32_t key, std::uint32_t slot, std::uint32_t& freeSlot) const {
    for (int probes = 1; probes < MaxProbes; ++probes) {
        slot = Next(slot);
        const std::uint32_t stored = Entries[slot] >> 12;
        if (stored == key) return static_cast<int>(Entries[slot] & 0xFFF);
        if (stored == FreeKey) {
            freeSlot = slot;
            return -1;
        }
    }
    freeSlot = Size;
    return -1;
}

}  // namespace quillon
