#pragma once
// The compression of one frame's colour indices into GIF image data: the LZW minimum code size
// byte, the variable-width codes packed least significant bit first into data sub-blocks, and
// the block terminator.

#include <cstdint>
#include <memory>

#include "gif/SubBlockWriter.h"
#include "platform/core/Object.h"
#include "platform/core/Stream.h"

namespace quillon {

// State and shared steps of one encoding run; TLZWEncoder and TRLEEncoder decide which codes
// are sent. An encoder object serves a single Encode call.
class TGIFEncoder : public Object {
public:
    // Writes the whole image data of one frame: code size byte, sub-blocks, terminator. Pixels
    // are width x height bytes, row after row; every one must be below colorLimit, or the call
    // fails with "Color not in color table", leaving the bytes written so far and no terminator.
    void Encode(Stream& target, std::uint8_t codeSize, int width, int height, bool interlaced,
                const std::uint8_t* pixels, std::uint32_t colorLimit);

    // The largest code a width carries: 2^width - 1.
    static std::uint16_t MaxCodeFor(std::uint32_t width) {
        return static_cast<std::uint16_t>((1u << width) - 1);
    }

    std::string ClassName() const override { return "TGIFEncoder"; }

protected:
    // Appends code at the current width; the end code also flushes the last partial byte.
    virtual void OutputCode(std::uint16_t code) { PackCode(code); }
    // Sends a clear code; the width returns to its initial value after it has been written.
    virtual void EmitClear();
    virtual void CompressPixels() = 0;

    // Moves to the next pixel in coding order (ReadPointer already stands past the last pixel
    // taken within a row); false when every pixel has been taken.
    bool NextPixel() {
        if (--PixelsLeft > 0) return true;
        return Interlaced && NextInterlacedRow();
    }
    // The pixel at ReadPointer, which moves on by one.
    std::uint8_t TakePixel() {
        const std::uint8_t pixel = *ReadPointer++;
        if (pixel >= PixelValueLimit) [[unlikely]]
            ColorNotInTable();
        return pixel;
    }
    [[noreturn]] static void ColorNotInTable();

    // The shared part of OutputCode: pack the code's bits and hand every whole byte on.
    void PackCode(std::uint16_t code) {
        PackBits(BitBuffer, BitsHeld, code, CodeWidth, *BlockWriter);
        if (code == EndCode) FlushBits();
    }
    // OutputCode of a dictionary coder whose next code to assign is nextCode: packs the code,
    // then widens the codes once the code just written was the last that the old width could
    // pair with nextCode, or returns to the initial width after a clear code.
    void PackDictionaryCode(std::uint16_t code, std::uint32_t nextCode) {
        PackCode(code);
        if (nextCode > MaxCodeValue || ClearPending) {
            if (ClearPending) {
                ResetCodeWidth();
                ClearPending = false;
            } else {
                GrowCodeWidth();
            }
        }
    }
    // The packing itself, on whichever copy of the bit buffer a caller keeps: hot loops keep
    // theirs in locals, which byte stores to the writer cannot alias.
    static void PackBits(std::uint32_t& bitBuffer, std::uint32_t& bitsHeld, std::uint32_t code, std::uint32_t width,
                         TGIFWriter& writer) {
        // Fewer than 8 bits are held between codes and a code has at most 12, so at most two
        // whole bytes are ready; they are handed on at once.
        bitBuffer |= code << bitsHeld;
        bitsHeld += width;
        writer.WriteLowBytes(bitBuffer, bitsHeld >> 3);
        bitBuffer >>= bitsHeld & ~7u;
        bitsHeld &= 7;
    }
    void ResetCodeWidth() {
        CodeWidth = InitialCodeWidth;
        MaxCodeValue = MaxCodeFor(CodeWidth);
    }
    void GrowCodeWidth() {
        CodeWidth += 1;
        // At 12 bits the width stays; the encoders clear before a code could need a 13th bit.
        MaxCodeValue = CodeWidth == 12 ? 4096 : MaxCodeFor(CodeWidth);
    }

    std::uint32_t PixelValueLimit = 0;
    std::uint8_t CodeSize = 0;
    Stream* TargetStream = nullptr;
    std::uint32_t FrameWidth = 0;
    std::uint32_t FrameHeight = 0;
    bool Interlaced = false;
    const std::uint8_t* PixelStart = nullptr;
    TGIFWriter* BlockWriter = nullptr;
    std::uint32_t BitBuffer = 0;
    std::uint32_t BitsHeld = 0;
    bool ClearPending = false;
    std::uint32_t CodeWidth = 0;
    std::uint32_t InitialCodeWidth = 0;
    std::uint16_t MaxCodeValue = 0;
    std::uint16_t ClearCode = 0;
    std::uint16_t EndCode = 0;
    std::uint16_t FirstFreeCode = 0;
    const std::uint8_t* ReadPointer = nullptr;
    std::uint32_t PixelsLeft = 0;
    std::uint32_t CurrentRow = 0;
    std::uint32_t InterlacePass = 0;

private:
    bool NextInterlacedRow();
    void FlushBits();
};

// The encoder for an image's CompressionMethod: 1 selects TRLEEncoder, anything else TLZWEncoder.
std::unique_ptr<TGIFEncoder> CreateEncoder(std::uint8_t compressionMethod);

}  // namespace quillon
