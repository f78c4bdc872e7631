#pragma once
// The LZW encoder's dictionary: an open-addressing table from (prefix code, pixel) keys to codes.

#include <cstdint>

#include "platform/Object.h"

namespace quillon {

// 8009 entries of 32 bits, probed in place. An entry is (key << 12) | code; a key is
// (prefix code << 8) | pixel, so at most 20 bits, and an entry whose key bits are all ones is free.
class THashTable final : public Object {
public:
    static constexpr std::uint32_t Size = 8009;
    static constexpr std::uint32_t FreeKey = 0xFFFFF;

    THashTable() { Reset(); }

    void Reset();
    // Stores code under key, which must not be present. Returns false, storing nothing, when
    // every slot on the key's probe path is taken; the caller then simply does without the entry.
    bool Insert(std::uint32_t key, std::uint16_t code);
    // The code stored under key, or -1.
    int Lookup(std::uint32_t key) const {
        std::uint32_t unused;
        return Lookup(key, unused);
    }
    // Like Lookup, and on a miss tells where Insert would store the key (Size when nowhere), so
    // that a miss followed by an insertion probes once.
    int Lookup(std::uint32_t key, std::uint32_t& freeSlot) const {
        std::uint32_t slot = Hash(key);
        std::uint32_t entry = Entries[slot];
        // Most lookups end at the first slot; the probing loop stays out of line.
        if ((entry >> 12) == key) return static_cast<int>(entry & 0xFFF);
        if ((entry >> 12) == FreeKey) {
            freeSlot = slot;
            return -1;
        }
        return ProbeFurther(key, slot, freeSlot);
    }
    // Stores code at a slot found free by the two-argument Lookup.
    void StoreAt(std::uint32_t slot, std::uint32_t key, std::uint16_t code) {
        if (slot < Size) Entries[slot] = (key << 12) | (code & 0xFFFu);
    }

    static std::uint32_t Hash(std::uint32_t key) { return ((key >> 4) ^ key) % Size; }
    // The probe step: doubling modulo the prime size, with slot 0 moving to the last slot.
    static std::uint32_t Next(std::uint32_t slot) {
        const std::uint32_t step = slot == 0 ? 1 : Size - slot;
        return slot >= step ? slot - step : slot + Size - step;
    }

    std::string ClassName() const override { return "THashTable"; }

private:
    int ProbeFurther(std::uint32_t key, std::uint32_t slot, std::uint32_t& freeSlot) const;

    std::uint32_t Entries[Size];
};

}  // namespace quillon
