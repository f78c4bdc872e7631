#pragma once
// Lossy LZW: while the string matched so far grows, the next pixel may be taken as any colour of
// the table near enough to its own, so that strings already in the dictionary match more often
// and the codes stand for longer runs. Every pixel stays within the bound of its own colour; the
// transparent index matches only itself. Any GIF decoder reads the result.

#include <cstdint>
#include <memory>
#include <vector>

#include "gif/GIFEncoder.h"

namespace quillon {

class TGIFSubImage;

// The largest colour distance loss=100 allows, in red, green and blue steps (Euclidean); each step
// of loss allows a hundredth of it.
inline constexpr double LossDistanceAt100 = 48.0;

class LossyLZWEncoder final : public TGIFEncoder {
public:
    // The colours are the table the pixels index (red, green, blue, count entries); a pixel of
    // transparentIndex (-1: none) is coded exactly, as are pixels beyond the table.
    LossyLZWEncoder(const std::uint8_t* triples, int count, int transparentIndex, int loss);
    std::string ClassName() const override { return "LossyLZWEncoder"; }

protected:
    void OutputCode(std::uint16_t code) override;
    void EmitClear() override;
    void CompressPixels() override;

private:
    struct Match {
        std::uint16_t Code;
        std::size_t Length;
    };
    // The code of the longest string of the dictionary that the pixels from start on match, each
    // pixel exactly or within the bound.
    Match LongestMatch(const std::vector<std::uint8_t>& pixels, std::size_t start);
    bool Near(std::uint8_t a, std::uint8_t b) const { return nearness_[static_cast<std::size_t>(a) * 256 + b] != 0; }
    void AddCode(std::uint16_t prefix, std::uint8_t pixel);

    static constexpr std::uint16_t LastAssignableCode = 4094;
    static constexpr std::int16_t NoCode = -1;

    // Per code: its first child, next sibling and last pixel.
    std::vector<std::int16_t> firstChild_, nextSibling_;
    std::vector<std::uint8_t> lastPixel_;
    // Per pair of indices, whether one may stand for the other.
    std::vector<std::uint8_t> nearness_;
    std::vector<Match> stack_;
    std::uint16_t nextCode_ = 0;
};

// The encoder for a frame: lossy LZW at the image's LossStep when it is above 0 and the image
// codes with LZW, else the one CreateEncoder gives for the image's CompressionMethod.
std::unique_ptr<TGIFEncoder> CreateFrameEncoder(TGIFSubImage& frame);

}  // namespace quillon
