#pragma once
// Building GIF streams byte by byte, and loading them with the warnings they cause, for the
// reader and decoder tests.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "gif/GIFImage.h"
#include "platform/core/Stream.h"

namespace quillon::test {

using Bytes = std::vector<std::uint8_t>;

inline Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Signature, logical screen descriptor and, for globalBits 1 to 8, a global table of
// 2^globalBits entries (entry i is i, i, i).
inline Bytes ScreenBytes(std::uint16_t width, std::uint16_t height, int globalBits = 2,
                         const std::string& signature = "GIF89a") {
    Bytes bytes(signature.begin(), signature.end());
    const std::uint8_t packed = globalBits > 0 ? static_cast<std::uint8_t>(0x80 | (globalBits - 1)) : 0;
    bytes.insert(bytes.end(), {static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(width >> 8),
                               static_cast<std::uint8_t>(height), static_cast<std::uint8_t>(height >> 8), packed, 0, 0});
    for (int i = 0; globalBits > 0 && i < (1 << globalBits); ++i)
        bytes.insert(bytes.end(), 3, static_cast<std::uint8_t>(i));
    return bytes;
}

inline Bytes DescriptorBytes(std::uint16_t left, std::uint16_t top, std::uint16_t width, std::uint16_t height,
                             std::uint8_t packed = 0) {
    return {0x2C,
            static_cast<std::uint8_t>(left), static_cast<std::uint8_t>(left >> 8),
            static_cast<std::uint8_t>(top), static_cast<std::uint8_t>(top >> 8),
            static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(width >> 8),
            static_cast<std::uint8_t>(height), static_cast<std::uint8_t>(height >> 8),
            packed};
}

// Data cut into sub-blocks of at most chunk bytes, then the terminator.
inline Bytes SubBlocks(const Bytes& data, std::size_t chunk = 255) {
    Bytes bytes;
    for (std::size_t at = 0; at < data.size(); at += chunk) {
        const std::size_t n = std::min(chunk, data.size() - at);
        bytes.push_back(static_cast<std::uint8_t>(n));
        bytes.insert(bytes.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                     data.begin() + static_cast<std::ptrdiff_t>(at + n));
    }
    bytes.push_back(0);
    return bytes;
}

// LZW codes packed least significant bit first, each at the width the test gives it.
class CodePacker {
public:
    CodePacker& Add(unsigned code, int width) {
        for (int bit = 0; bit < width; ++bit, ++bits_) {
            if (bits_ % 8 == 0) bytes_.push_back(0);
            if (code >> bit & 1) bytes_.back() = static_cast<std::uint8_t>(bytes_.back() | 1 << (bits_ % 8));
        }
        return *this;
    }
    const Bytes& Packed() const { return bytes_; }

private:
    Bytes bytes_;
    int bits_ = 0;
};

// The width of the j-th code after a clear code (j from 1) in a stream whose every code adds a
// table entry: the entries grow one per code from clear + 2, the width follows up to 12 bits.
inline int WidthOfCode(int codeSize, int j) {
    return std::min(12, static_cast<int>(std::bit_width(static_cast<unsigned>((1 << codeSize) + j))));
}

// Packs codes at the widths a decoder reads them, for streams in which every code but the
// first after a clear is a literal or a known entry (so that each adds one table entry).
inline Bytes PackCodes(int codeSize, const std::vector<unsigned>& codes) {
    CodePacker packer;
    int sinceClear = 0;
    for (const unsigned code : codes) {
        packer.Add(code, WidthOfCode(codeSize, sinceClear + 1));
        sinceClear = code == 1u << codeSize ? 0 : sinceClear + 1;
    }
    return packer.Packed();
}

// The image data of a frame: code size byte, then the packed codes as sub-blocks.
inline Bytes ImageData(std::uint8_t codeSize, const Bytes& packed, std::size_t chunk = 255) {
    return Join({{codeSize}, SubBlocks(packed, chunk)});
}

// Image data with code size 2 for pixel values below 4: clear code, one literal per pixel, end code.
inline Bytes LiteralData(const std::vector<unsigned>& values) {
    std::vector<unsigned> codes = {4};
    codes.insert(codes.end(), values.begin(), values.end());
    codes.push_back(5);
    return ImageData(2, PackCodes(2, codes));
}

inline Bytes CommentBytes(const std::vector<std::string>& lines) {
    Bytes bytes = {0x21, 0xFE};
    for (const std::string& line : lines) {
        bytes.push_back(static_cast<std::uint8_t>(line.size()));
        bytes.insert(bytes.end(), line.begin(), line.end());
    }
    bytes.push_back(0);
    return bytes;
}

inline Bytes ControlBytes(bool transparent, std::uint8_t transparentIndex, std::uint16_t delay = 0) {
    return {0x21, 0xF9, 4, static_cast<std::uint8_t>(transparent ? 1 : 0),
            static_cast<std::uint8_t>(delay), static_cast<std::uint8_t>(delay >> 8), transparentIndex, 0};
}

// An image loaded from bytes, with the warnings and the stream position loading left.
struct Loaded {
    TGIFImage image;
    std::vector<std::string> warnings;
    std::int64_t position = 0;
};

// Loads bytes; a failure propagates after the warnings have been recorded in result.
inline void LoadInto(Loaded& result, const Bytes& bytes) {
    result.image.WarningHandler = [&result](const Object*, std::uint8_t, const std::string& message) {
        result.warnings.push_back(message);
    };
    MemoryStream stream(bytes);
    struct Remember {
        Loaded& result;
        MemoryStream& stream;
        ~Remember() { result.position = stream.Position(); }
    } remember{result, stream};
    result.image.LoadFromStream(stream);
}

}  // namespace quillon::test
