#include <gtest/gtest.h>

#include <vector>

#include "gif/HashTable.h"

namespace quillon {
namespace {

// Keys whose hash is the same slot, found by search.
std::vector<std::uint32_t> KeysHashingTo(std::uint32_t slot, std::size_t count) {
    std::vector<std::uint32_t> keys;
    for (std::uint32_t key = 0; key < (1u << 20) && keys.size() < count; ++key)
        if (THashTable::Hash(key) == slot) keys.push_back(key);
    return keys;
}

TEST(THashTable, FindsWhatWasInsertedAndNothingElse) {
    THashTable table;
    EXPECT_EQ(table.Lookup(0), -1);
    ASSERT_TRUE(table.Insert((65u << 8) | 66, 300));
    ASSERT_TRUE(table.Insert(0, 0));
    ASSERT_TRUE(table.Insert(0xFFEFF, 4094));  // the largest key and code the encoder makes
    EXPECT_EQ(table.Lookup((65u << 8) | 66), 300);
    EXPECT_EQ(table.Lookup(0), 0);
    EXPECT_EQ(table.Lookup(0xFFEFF), 4094);
    EXPECT_EQ(table.Lookup((66u << 8) | 65), -1);
    table.Reset();
    EXPECT_EQ(table.Lookup((65u << 8) | 66), -1);
    EXPECT_EQ(table.Lookup(0), -1);
}

TEST(THashTable, CollidingKeysEachKeepTheirCode) {
    // Slot 0 probes on to 8008; slot 3 to 6, 12, ... Both walks are exercised.
    for (const std::uint32_t slot : {0u, 3u, 8008u}) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        const std::vector<std::uint32_t> keys = KeysHashingTo(slot, 6);
        ASSERT_EQ(keys.size(), 6u);
        THashTable table;
        for (std::size_t i = 0; i < 5; ++i) ASSERT_TRUE(table.Insert(keys[i], static_cast<std::uint16_t>(258 + i)));
        for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(table.Lookup(keys[i]), static_cast<int>(258 + i));
        EXPECT_EQ(table.Lookup(keys[5]), -1);
    }
}

TEST(THashTable, HashIsTheMixedKeyModuloTheSizeForEveryKey) {
    for (std::uint32_t key = 0; key < (1u << 20); ++key)
        ASSERT_EQ(THashTable::Hash(key), ((key >> 4) ^ key) % THashTable::Size) << "key " << key;
}

TEST(THashTable, ProbesByDoublingModuloTheSize) {
    const std::pair<std::uint32_t, std::uint32_t> steps[] = {{0, 8008}, {1, 2}, {4004, 8008}, {4005, 1}, {8008, 8007}};
    for (const auto& [from, to] : steps) EXPECT_EQ(THashTable::Next(from), to) << "from " << from;
}

TEST(THashTable, FullProbeCycleEndsTheSearchInsteadOfSpinning) {
    // Doubling from slot 1 cycles through 4004 slots. Keys hashing onto that cycle can fill it;
    // a further key then has nowhere to go, and looking it up must still come back.
    std::vector<bool> onCycle(THashTable::Size, false);
    for (std::uint32_t slot = 1; !onCycle[slot]; slot = THashTable::Next(slot)) onCycle[slot] = true;
    THashTable table;
    std::vector<std::uint32_t> stored;
    std::uint32_t key = 0;
    for (; stored.size() < 4004; ++key) {
        if (!onCycle[THashTable::Hash(key)]) continue;
        ASSERT_TRUE(table.Insert(key, static_cast<std::uint16_t>(stored.size())));
        stored.push_back(key);
    }
    while (!onCycle[THashTable::Hash(key)]) ++key;
    EXPECT_EQ(table.Lookup(key), -1);
    EXPECT_FALSE(table.Insert(key, 1));
    EXPECT_EQ(table.Lookup(key), -1);
    for (std::size_t i = 0; i < stored.size(); ++i) ASSERT_EQ(table.Lookup(stored[i]), static_cast<int>(i & 0xFFF));
}

}  // namespace
}  // namespace quillon
