/*
 * Codes runs of equal pixels as GIF LZW without a dictionary, by working out from the number of
 * codes since the last clear which entries a decoder has made. CompressPixels splits the frame
 * into runs, CodeRun picks the codes, and OutputCode keeps count and width in step with the
 * decoder.
 */
#include "gif/RLEEncoder.h"

namespace quillon {

void TRLEEncoder::OutputCode(std::uint16_t code) {
    PackCode(code);
    if (ClearPending) {
        ClearPending = false;
        ResetCodeWidth();
        CodesSinceClear = 0;
    } else if (code != EndCode && ++CodesSinceClear == BumpPoint) {
        // With MaxCodeValue 511 and FirstFreeCode 258 the bump comes at 255 codes: the first code
        // after a clear makes no entry, so the decoder has then filled 258 to 511.
        GrowCodeWidth();
    } else {
        return;
    }
    // A decoder widens once its next free code no longer fits the width.
    BumpPoint = MaxCodeValue + 2u - FirstFreeCode;
}

void TRLEEncoder::CompressPixels() {
    CodeLimit = 4095u - FirstFreeCode;
    ClearThreshold = CodeSize > 3 ? ClearCode - 2u : 9u;
    EmitClear();
    ReadPointer = PixelStart;
    std::uint8_t runPixel = TakePixel();
    std::uint32_t runLength = 1;
    while (NextPixel()) {
        const std::uint8_t pixel = TakePixel();
        if (pixel == runPixel) {
            ++runLength;
            continue;
        }
        CodeRun(runPixel, runLength);
        runPixel = pixel;
        runLength = 1;
    }
    CodeRun(runPixel, runLength);
}

// A run of 8 goes out as strings of 1, 2 and 3 pixels; the 2 left over reuse firstRunCode. If
// CodeLimit cuts the growth short, the outer loop clears and starts again with the remaining
// length.
void TRLEEncoder::CodeRun(std::uint8_t pixel, std::uint32_t length) {
    if (CodesSinceClear >= ClearThreshold) EmitClear();
    while (length > 0) {
        if (CodesSinceClear >= CodeLimit) EmitClear();
        OutputCode(pixel);
        length -= 1;
        // Entries made for this run: firstRunCode stands for 2 pixels, each next code for one more.
        const std::uint16_t firstRunCode = DecoderNextFree();
        std::uint32_t longest = 1;
        while (length > longest && CodesSinceClear < CodeLimit) {
            OutputCode(DecoderNextFree());
            longest += 1;
            length -= longest;
        }
        if (length > 0 && length <= longest && CodesSinceClear < CodeLimit) {
            OutputCode(length == 1 ? pixel : static_cast<std::uint16_t>(firstRunCode + length - 2));
            length = 0;
        }
    }
}

}  // namespace quillon
