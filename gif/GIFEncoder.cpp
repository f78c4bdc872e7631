#include "gif/GIFEncoder.h"

#include <algorithm>

#include "gif/GIFMessages.h"
#include "gif/LZWEncoder.h"
#include "gif/RLEEncoder.h"
#include "reduce/GIFException.h"

namespace quillon {

namespace {

// GIF89a section 22: the passes of an interlaced image, their first rows and row steps.
constexpr std::uint32_t PassCount = 4;
constexpr std::uint32_t PassFirstRow[PassCount] = {0, 4, 2, 1};
constexpr std::uint32_t PassRowStep[PassCount] = {8, 8, 4, 2};

// Pixels are bytes, so 8 bits always suffice; a larger size would make codes no decoder reads.
constexpr std::uint8_t MinCodeSize = 2;
constexpr std::uint8_t MaxCodeSize = 8;

}  // namespace

void TGIFEncoder::Encode(Stream& target, std::uint8_t codeSize, int width, int height, bool interlaced,
                         const std::uint8_t* pixels, std::uint32_t colorLimit) {
    CodeSize = codeSize < MinCodeSize ? MinCodeSize : codeSize > MaxCodeSize ? MaxCodeSize : codeSize;
    // A pixel at or above the clear code cannot be sent as itself, whatever the colour table says.
    PixelValueLimit = std::min<std::uint32_t>(colorLimit, 1u << CodeSize);
    TargetStream = &target;
    const bool hasPixels = pixels != nullptr && width >= 1 && height >= 1;
    FrameWidth = width > 0 ? static_cast<std::uint32_t>(width) : 0;
    FrameHeight = height > 0 ? static_cast<std::uint32_t>(height) : 0;
    Interlaced = interlaced;
    PixelStart = pixels;

    InitialCodeWidth = CodeSize + 1u;
    target.WriteByte(CodeSize);
    ResetCodeWidth();
    ClearCode = static_cast<std::uint16_t>(1u << CodeSize);
    EndCode = ClearCode + 1;
    FirstFreeCode = ClearCode + 2;
    BitBuffer = 0;
    BitsHeld = 0;
    ClearPending = false;
    // GIF frames are at most 65535 x 65535 pixels, which still fits 32 bits.
    PixelsLeft = interlaced ? FrameWidth : FrameWidth * FrameHeight;
    CurrentRow = 0;
    InterlacePass = 0;
    ReadPointer = pixels;

    TGIFWriter writer(target);
    BlockWriter = &writer;
    try {
        if (hasPixels) CompressPixels();
        OutputCode(EndCode);
        if (writer.Dirty()) writer.Flush();
    } catch (...) {
        // The writer still hands on what it holds when it is destroyed; no terminator follows.
        BlockWriter = nullptr;
        throw;
    }
    BlockWriter = nullptr;
    target.WriteByte(0);
}

void TGIFEncoder::EmitClear() {
    ClearPending = true;
    OutputCode(ClearCode);
}

void TGIFEncoder::ColorNotInTable() { throw GIFException(gifmsg::ColorNotInTable); }

bool TGIFEncoder::NextInterlacedRow() {
    PixelsLeft = FrameWidth;
    CurrentRow += PassRowStep[InterlacePass];
    while (CurrentRow >= FrameHeight && InterlacePass + 1 < PassCount) {
        ++InterlacePass;
        CurrentRow = PassFirstRow[InterlacePass];
    }
    if (CurrentRow >= FrameHeight) return false;
    ReadPointer = PixelStart + static_cast<std::size_t>(CurrentRow) * FrameWidth;
    return true;
}

void TGIFEncoder::FlushBits() {
    // The bits of the last byte above the end code stay 0.
    while (BitsHeld > 0) {
        BlockWriter->WriteByte(static_cast<std::uint8_t>(BitBuffer));
        BitBuffer >>= 8;
        BitsHeld = BitsHeld > 8 ? BitsHeld - 8 : 0;
    }
}

std::unique_ptr<TGIFEncoder> CreateEncoder(std::uint8_t compressionMethod) {
    if (compressionMethod == 1) return std::make_unique<TRLEEncoder>();
    return std::make_unique<TLZWEncoder>();
}

}  // namespace quillon
