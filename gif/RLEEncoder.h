#pragma once
// A run-length coder that writes standard GIF image data without keeping a dictionary.

#include <cstdint>

#include "gif/GIFEncoder.h"

namespace quillon {

// Codes runs of equal pixels. It tracks the table a decoder builds from the codes it is sent:
// a run starts with the pixel's own code, and each further code is the decoder's next free code,
// which the decoder defines as the previous string plus its first pixel, so successive codes
// stand for runs one pixel longer than the code before. A remainder shorter than the next step
// is sent as the code made earlier in the same run for exactly that length.
class TRLEEncoder final : public TGIFEncoder {
public:
    std::string ClassName() const override { return "TRLEEncoder"; }

protected:
    // Writes the code and follows the decoder: after a clear code back to the initial width,
    // otherwise one more table entry, and one bit more once the entries reach the width's limit.
    void OutputCode(std::uint16_t code) override;
    void CompressPixels() override;

private:
    void CodeRun(std::uint8_t pixel, std::uint32_t length);
    // The code the decoder will define on receipt of the next code (valid once a code has been
    // sent since the last clear).
    std::uint16_t DecoderNextFree() const { return static_cast<std::uint16_t>(FirstFreeCode + CodesSinceClear - 1); }

    // Codes sent since the last clear. At most CodeLimit, so the decoder's table stays below
    // code 4095 and its codes within 12 bits.
    std::uint32_t CodesSinceClear = 0;
    std::uint32_t CodeLimit = 0;
    // A run starting after this many codes since a clear begins with a clear: cheaper than
    // continuing with wider codes and a table full of other runs.
    std::uint32_t ClearThreshold = 0;
    // The count of codes since a clear after which the decoder widens its codes.
    std::uint32_t BumpPoint = 0;
};

}  // namespace quillon
