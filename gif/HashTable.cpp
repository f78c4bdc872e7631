/*
 * Empties the LZW table and adds keys to it.
 */
#include "gif/HashTable.h"

#include <cstring>

namespace quillon {

// Bytes of 0xFF turn each entry into FreeEntry.
void THashTable::Reset() { std::memset(Entries, 0xFF, sizeof Entries); }

bool THashTable::Insert(std::uint32_t key, std::uint16_t code) {
    std::uint32_t slot = Hash(key);
    Find(key, slot);
    return StoreAt(slot, key, code);
}

}  // namespace quillon
