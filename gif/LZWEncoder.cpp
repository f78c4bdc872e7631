#include "gif/LZWEncoder.h"

#include <algorithm>

namespace quillon {

void TLZWEncoder::EmitClear() {
    TGIFEncoder::EmitClear();
    Dictionary->Reset();
    LastChild.Reset();
    if (PairCodes && ++PairGeneration > 0xFFFFF) {
        std::fill_n(PairCodes.get(), PairCount, 0u);
        PairGeneration = 1;
    }
    NextCode = FirstFreeCode;
}

void TLZWEncoder::CompressPixels() {
    Dictionary = std::make_unique<THashTable>();
    const bool pairs = FirstFreeCode >= 130 && static_cast<std::uint64_t>(FrameWidth) * FrameHeight >= PairCount;
    PairCodes = pairs ? std::make_unique<std::uint32_t[]>(PairCount) : nullptr;  // generation 0: empty
    PairGeneration = 0;
    LiteralLimit = pairs ? ClearCode : 0;
    struct ReleaseDictionary {
        std::unique_ptr<THashTable>& table;
        std::unique_ptr<std::uint32_t[]>& pairs;
        ~ReleaseDictionary() {
            table.reset();
            pairs.reset();
        }
    } release{Dictionary, PairCodes};

    EmitClear();
    ReadPointer = PixelStart;
    PrefixCode = TakePixel();
    // Each pass codes the rest of a row (of the whole frame when not interlaced) in bulk and
    // leaves the step to the next row to NextPixel, as if every pixel had been taken one by one.
    // A pixel at or above the limit is found first, so the loop itself never checks or throws.
    while (NextPixel()) {
        const std::uint8_t* rowEnd = ReadPointer + PixelsLeft;
        const std::uint8_t* stop = PixelValueLimit > 0xFF
                                       ? rowEnd
                                       : std::find_if(ReadPointer, rowEnd, [limit = PixelValueLimit](std::uint8_t pixel) {
                                             return pixel >= limit;
                                         });
        CompressSpan(ReadPointer, stop);
        ReadPointer = stop;
        if (stop != rowEnd) TakePixel();  // fails: the codes of every pixel before it are out
        PixelsLeft = 1;
    }
    OutputCode(PrefixCode);
}

void TLZWEncoder::CompressSpan(const std::uint8_t* pixel, const std::uint8_t* end) {
    // The per-pixel state lives in locals: byte stores into the writer could alias members and
    // would force them to be reloaded after every byte. A code after which the width grows or
    // the table is cleared is rare; for it the locals are stored and SendAtBoundary runs the
    // member code.
    THashTable& dictionary = *Dictionary;
    TGIFWriter& writer = *BlockWriter;
    std::uint32_t prefix = PrefixCode;
    std::uint32_t nextCode = NextCode;
    std::uint32_t bitBuffer = BitBuffer;
    std::uint32_t bitsHeld = BitsHeld;
    std::uint32_t codeWidth = CodeWidth;
    std::uint32_t boundary = NextBoundary();
    std::uint32_t* const pairs = PairCodes.get();
    const std::uint32_t literalLimit = LiteralLimit;
    std::uint32_t generation = PairGeneration << 12;

    for (; pixel != end; ++pixel) {
        const std::uint32_t c = *pixel;
        const int cached = LastChild.Find(prefix, c);
        if (cached >= 0) {
            prefix = static_cast<std::uint32_t>(cached);
            continue;
        }
        if (prefix < literalLimit) {
            std::uint32_t& pair = pairs[(prefix << 8) | c];
            if ((pair & ~0xFFFu) == generation) {
                const std::uint32_t code = pair & 0xFFF;
                LastChild.Remember(prefix, c, code);
                prefix = code;
                continue;
            }
            if (nextCode < boundary) [[likely]] {
                PackBits(bitBuffer, bitsHeld, prefix, codeWidth, writer);
                pair = generation | nextCode;
                LastChild.RememberNew(prefix, c, nextCode);
                ++nextCode;
                prefix = c;
                continue;
            }
        }
        const std::uint32_t key = (prefix << 8) | c;
        std::uint32_t slot = THashTable::Hash(key);
        const std::uint32_t entry = dictionary.Find(key, slot);
        if (THashTable::Holds(entry, key)) {
            const std::uint32_t code = THashTable::CodeOf(entry);
            LastChild.Remember(prefix, c, code);
            prefix = code;
            continue;
        }
        if (nextCode < boundary) [[likely]] {
            PackBits(bitBuffer, bitsHeld, prefix, codeWidth, writer);
            if (dictionary.StoreAt(slot, key, static_cast<std::uint16_t>(nextCode)))
                LastChild.RememberNew(prefix, c, nextCode);
            ++nextCode;
            prefix = c;
            continue;
        }
        StoreCodingState(prefix, nextCode, bitBuffer, bitsHeld);
        SendAtBoundary(static_cast<std::uint8_t>(c), slot);
        prefix = PrefixCode;
        nextCode = NextCode;
        bitBuffer = BitBuffer;
        bitsHeld = BitsHeld;
        codeWidth = CodeWidth;
        boundary = NextBoundary();
        generation = PairGeneration << 12;
    }
    StoreCodingState(prefix, nextCode, bitBuffer, bitsHeld);
}

void TLZWEncoder::StoreCodingState(std::uint32_t prefix, std::uint32_t nextCode, std::uint32_t bitBuffer,
                                   std::uint32_t bitsHeld) {
    PrefixCode = static_cast<std::uint16_t>(prefix);
    NextCode = static_cast<std::uint16_t>(nextCode);
    BitBuffer = bitBuffer;
    BitsHeld = bitsHeld;
}

void TLZWEncoder::SendAtBoundary(std::uint8_t pixel, std::uint32_t slot) {
    OutputCode(PrefixCode);
    const std::uint32_t key = (static_cast<std::uint32_t>(PrefixCode) << 8) | pixel;
    if (NextCode <= LastAssignableCode && PrefixCode < LiteralLimit) {
        PairCodes[key] = (PairGeneration << 12) | NextCode;
        LastChild.RememberNew(PrefixCode, pixel, NextCode);
        ++NextCode;
        PrefixCode = pixel;
    } else if (NextCode <= LastAssignableCode) {
        if (Dictionary->StoreAt(slot, key, NextCode)) LastChild.RememberNew(PrefixCode, pixel, NextCode);
        ++NextCode;
        PrefixCode = pixel;
    } else {
        PrefixCode = pixel;
        EmitClear();
    }
}

}  // namespace quillon
