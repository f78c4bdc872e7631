#pragma once
// The LZW encoder's dictionary: an open-addressing table from (prefix code, pixel) keys to codes.

#include <cstdint>

#include "platform/core/Object.h"

namespace quillon {

// 8009 entries of 32 bits, probed in place. An entry is (key << 12) | code; a key is
// (prefix code << 8) | pixel, so at most 20 bits, and an entry whose key bits are all ones is free.
class THashTable final : public Object {
public:
    static constexpr std::uint32_t Size = 8009;
    static constexpr std::uint32_t FreeKey = 0xFFFFF;
    static constexpr std::uint32_t FreeEntry = 0xFFFFFFFF;

    THashTable() { Reset(); }

    void Reset();
    // Stores code under key, which must not be present. Returns false, storing nothing, when
    // every slot on the key's probe path is taken; the caller then simply does without the entry.
    bool Insert(std::uint32_t key, std::uint16_t code);
    // The code stored under key, or -1.
    int Lookup(std::uint32_t key) const {
        std::uint32_t slot = Hash(key);
        const std::uint32_t entry = Find(key, slot);
        return Holds(entry, key) ? CodeOf(entry) : -1;
    }
    // Walks key's probe path from slot (its hash, or the walk would not find it) and returns the
    // entry that ends it: the one holding key, or a free one. slot becomes that entry's slot,
    // where Insert would store key; Size when the walk met neither, with a free entry returned.
    std::uint32_t Find(std::uint32_t key, std::uint32_t& slot) const {
        const std::uint32_t entry = Entries[slot];
        if (Ends(entry, key)) [[likely]]
            return entry;
        // From the first step on the slots are nonzero, and doubling modulo a prime permutes
        // them, so the walk is a cycle of 4004 slots. Code sizes below 7 assign up to
        // 4089 codes between clears, and input crafted to put its keys on one cycle can fill it:
        // back at the cycle's start, the walk gives up instead of spinning.
        slot = Next(slot);
        const std::uint32_t cycleStart = slot;
        do {
            const std::uint32_t next = Entries[slot];
            if (Ends(next, key)) return next;
            slot = Double(slot);
        } while (slot != cycleStart);
        slot = Size;
        return FreeEntry;
    }
    // Whether an entry returned by Find holds key, and the code it holds.
    static bool Holds(std::uint32_t entry, std::uint32_t key) { return (entry >> 12) == key; }
    static std::uint16_t CodeOf(std::uint32_t entry) { return static_cast<std::uint16_t>(entry & 0xFFF); }
    // Stores code at a slot Find reported free; false when it reported none.
    bool StoreAt(std::uint32_t slot, std::uint32_t key, std::uint16_t code) {
        if (slot >= Size) return false;
        Entries[slot] = (key << 12) | (code & 0xFFFu);
        return true;
    }

    // ((key >> 4) xor key) mod Size, of the key's low 20 bits. The operand then has at most 20
    // bits, and for those a multiply by 134067 and a shift by 30 divide by 8009 exactly (checked
    // for every key by the tests), in fewer steps than a general division by a constant.
    static std::uint32_t Hash(std::uint32_t key) {
        const std::uint32_t mixed = ((key >> 4) ^ key) & 0xFFFFF;
        const auto quotient = static_cast<std::uint32_t>((static_cast<std::uint64_t>(mixed) * 134067) >> 30);
        return mixed - quotient * Size;
    }
    // The probe step: from slot h, step back by Size - h (by 1 from slot 0), wrapping around;
    // that is doubling modulo the prime size, with slot 0 moving to the last slot.
    static std::uint32_t Next(std::uint32_t slot) { return slot == 0 ? Size - 1 : Double(slot); }

    std::string ClassName() const override { return "THashTable"; }

private:
    static bool Ends(std::uint32_t entry, std::uint32_t key) { return (entry >> 12) == key || (entry >> 12) == FreeKey; }
    // 2 x slot modulo Size, without a branch: whether it wraps is as good as random.
    static std::uint32_t Double(std::uint32_t slot) {
        const std::uint32_t doubled = slot * 2;
        return doubled - Size * static_cast<std::uint32_t>(doubled >= Size);
    }

    std::uint32_t Entries[Size];
};

}  // namespace quillon
