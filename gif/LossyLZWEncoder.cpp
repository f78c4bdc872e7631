#include "gif/LossyLZWEncoder.h"

#include <cmath>

#include "gif/GIFExtension.h"
#include "gif/GIFImage.h"
#include "gif/GIFSubImage.h"

namespace quillon {

LossyLZWEncoder::LossyLZWEncoder(const std::uint8_t* triples, int count, int transparentIndex, int loss)
    : firstChild_(4096, NoCode), nextSibling_(4096, NoCode), lastPixel_(4096), nearness_(256 * 256) {
    const double bound = LossDistanceAt100 * loss / 100.0;
    for (int a = 0; a < count; ++a) {
        for (int b = 0; b < count; ++b) {
            if (a == transparentIndex || b == transparentIndex) continue;
            double squares = 0;
            for (int c = 0; c < 3; ++c) {
                const double d = triples[a * 3 + c] - triples[b * 3 + c];
                squares += d * d;
            }
            nearness_[static_cast<std::size_t>(a) * 256 + static_cast<std::size_t>(b)] = std::sqrt(squares) <= bound ? 1 : 0;
        }
    }
}

void LossyLZWEncoder::OutputCode(std::uint16_t code) { PackDictionaryCode(code, nextCode_); }

void LossyLZWEncoder::EmitClear() {
    TGIFEncoder::EmitClear();
    std::fill(firstChild_.begin(), firstChild_.end(), NoCode);
    nextCode_ = FirstFreeCode;
}

LossyLZWEncoder::Match LossyLZWEncoder::LongestMatch(const std::vector<std::uint8_t>& pixels, std::size_t start) {
    // Each code of the dictionary stands for one string, so a search from the first pixel meets
    // a code at most once: the codes whose strings the pixels from start on come near enough to.
    Match best{pixels[start], 1};
    stack_.clear();
    stack_.push_back(best);
    while (!stack_.empty()) {
        const Match at = stack_.back();
        stack_.pop_back();
        if (at.Length > best.Length) best = at;
        const std::size_t next = start + at.Length;
        if (next >= pixels.size()) continue;
        const std::uint8_t pixel = pixels[next];
        int exact = NoCode;
        for (int child = firstChild_[at.Code]; child != NoCode; child = nextSibling_[static_cast<std::size_t>(child)]) {
            const std::uint8_t last = lastPixel_[static_cast<std::size_t>(child)];
            if (last == pixel) exact = child;
            else if (Near(last, pixel)) stack_.push_back(Match{static_cast<std::uint16_t>(child), at.Length + 1});
        }
        // Searched first: of two strings as long, the exact one wins.
        if (exact != NoCode) stack_.push_back(Match{static_cast<std::uint16_t>(exact), at.Length + 1});
    }
    return best;
}

void LossyLZWEncoder::AddCode(std::uint16_t prefix, std::uint8_t pixel) {
    lastPixel_[nextCode_] = pixel;
    firstChild_[nextCode_] = NoCode;
    nextSibling_[nextCode_] = firstChild_[prefix];
    firstChild_[prefix] = static_cast<std::int16_t>(nextCode_);
    ++nextCode_;
}

void LossyLZWEncoder::CompressPixels() {
    EmitClear();
    // The pixels in coding order, so that a match can look ahead.
    std::vector<std::uint8_t> pixels;
    pixels.reserve(static_cast<std::size_t>(FrameWidth) * FrameHeight);
    ReadPointer = PixelStart;
    pixels.push_back(TakePixel());
    while (NextPixel()) pixels.push_back(TakePixel());
    for (std::size_t at = 0; at < pixels.size();) {
        const Match match = LongestMatch(pixels, at);
        OutputCode(match.Code);
        at += match.Length;
        if (at == pixels.size()) break;
        // As in plain LZW, the new string is the one sent plus the pixel after it, exactly.
        if (nextCode_ <= LastAssignableCode) AddCode(match.Code, pixels[at]);
        else EmitClear();
    }
}

std::unique_ptr<TGIFEncoder> CreateFrameEncoder(TGIFSubImage& frame) {
    const TGIFImage* image = frame.OwnerImage;
    if (image == nullptr || image->LossStep <= 0 || image->CompressionMethod == 1) {
        return CreateEncoder(image ? image->CompressionMethod : 0);
    }
    const TGIFColorMap& colours = frame.ActiveColorMap();
    const int transparent = frame.HasTransparency && frame.ControlExtension ? frame.ControlExtension->TransparentIndex() : -1;
    return std::make_unique<LossyLZWEncoder>(colours.Triples(), colours.ColorCount(), transparent, image->LossStep);
}

}  // namespace quillon
