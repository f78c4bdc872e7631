#include "gif/LZWEncoder.h"

namespace quillon {

namespace {

// Code 4095 is never assigned: the table is cleared instead, so no code is wider than 12 bits.
constexpr std::uint16_t LastAssignableCode = 4094;

}  // namespace

void TLZWEncoder::EmitClear() {
    TGIFEncoder::EmitClear();
    Dictionary->Reset();
    NextCode = FirstFreeCode;
}

void TLZWEncoder::CompressPixels() {
    Dictionary = std::make_unique<THashTable>();
    struct ReleaseDictionary {
        std::unique_ptr<THashTable>& table;
        ~ReleaseDictionary() { table.reset(); }
    } release{Dictionary};

    EmitClear();
    ReadPointer = PixelStart;
    PrefixCode = TakePixel();
    while (NextPixel()) {
        const std::uint8_t pixel = TakePixel();
        const std::uint32_t key = (static_cast<std::uint32_t>(PrefixCode) << 8) | pixel;
        std::uint32_t freeSlot;
        const int code = Dictionary->Lookup(key, freeSlot);
        if (code >= 0) {
            PrefixCode = static_cast<std::uint16_t>(code);
            continue;
        }
        OutputCode(PrefixCode);
        PrefixCode = pixel;
        if (NextCode <= LastAssignableCode) {
            Dictionary->StoreAt(freeSlot, key, NextCode);
            ++NextCode;
        } else {
            EmitClear();
        }
    }
    OutputCode(PrefixCode);
}

}  // namespace quillon
