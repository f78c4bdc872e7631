#pragma once
// Colour reduction of a bitmap to at most 256 colours by one of the reduction methods.

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/image/Bitmap.h"
#include "reduce/ColorQuantizer.h"

namespace quillon {

// Reduction method codes, as the image's ReductionMethod holds them.
namespace reduction {
inline constexpr std::uint8_t None = 0;
inline constexpr std::uint8_t Windows20 = 1;
inline constexpr std::uint8_t Windows256 = 2;
inline constexpr std::uint8_t WindowsGray = 3;
inline constexpr std::uint8_t Monochrome = 4;
inline constexpr std::uint8_t GrayScale = 5;
inline constexpr std::uint8_t Netscape = 6;
inline constexpr std::uint8_t Quantize = 7;
inline constexpr std::uint8_t QuantizeWindows = 8;
}  // namespace reduction

// A new bitmap, owned by the caller. Method 0: a 24-bit copy of the source. Methods 1 to 8: an
// 8-bit bitmap whose colour table is the method's palette followed by black up to 256 entries.
// Codes above 8 reduce like "Quantize". Dither kind 0 maps each pixel to its nearest colour; any
// other kind diffuses the error (Floyd-Steinberg). bitCount sets the "Quantize" palette size
// (2^bitCount, at most 256). Reading the source converts it to 24 bits in place.
// The methods that build their palette from the image ("Quantize", "QuantizeWindows") give each
// of the exact colours that the source holds an entry of its own, so that with dither kind 0 its
// pixels keep it; the fixed palettes ignore them.
std::unique_ptr<Bitmap> MakeIndexedBitmap(Bitmap& source, std::uint8_t method, std::uint8_t ditherKind,
                                          std::int32_t bitCount, const std::vector<PaletteEntry>& exactColors = {});

// One palette of a method (1 to 8) for several bitmaps that are shown together, from their
// colours counted beforehand in the order their pixels would be read (the first pixel of each
// colour decides its place): the fixed palettes as they are, the quantizers' tree as the pixels
// of all of them would make it (the exact colours as MakeIndexedBitmap keeps them).
PaletteHandle MakeSharedPalette(const std::vector<ColourUse>& uses, std::uint8_t method, std::int32_t bitCount,
                                const std::vector<PaletteEntry>& exactColors = {});
// The source reduced onto a palette made by MakeSharedPalette, as MakeIndexedBitmap does it.
std::unique_ptr<Bitmap> MapToPalette(Bitmap& source, const Palette& palette, std::uint8_t method,
                                     std::uint8_t ditherKind);
// How MapToPalette without error diffusion indexes the colours of bitmaps made of some colours.
struct ColourIndices {
    // The index of each colour that has it wherever it stands.
    std::unordered_map<std::uint32_t, std::uint8_t> Fixed;
    // The other colours, each with the index of the entry nearest to it. Such a colour takes the
    // nearest index of whichever colour of its SearchGroup the bitmap shows first in the order
    // MapToPalette meets the pixels: rows from the top, the first left to right and each next
    // one the other way. The search remembers its first answer for a group, and the colours of
    // these groups have nearest entries that differ.
    std::unordered_map<std::uint32_t, std::uint8_t> Nearest;
};
// The group of colours whose first answer the search remembers, for a colour of Nearest.
std::uint16_t SearchGroup(std::uint32_t colour);
// The indices of the colours on the palette, by the method's search; nothing when the search
// answers nothing.
std::optional<ColourIndices> IndicesOfColours(const std::vector<ColourUse>& colours, const Palette& palette,
                                              std::uint8_t method);

}  // namespace quillon
