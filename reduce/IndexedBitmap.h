#pragma once
// Colour reduction of a bitmap to at most 256 colours by one of the reduction methods: a palette,
// and the pixels' indices on it, written where the caller wants them.

#include <cstdint>
#include <functional>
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

// The palette a method (1 to 8) reduces the source to: a fixed one, or one the quantizer makes
// from the source's colours ("Quantize" of 2^bitCount colours, at most 256; codes above 8 reduce
// like "Quantize"). Reading the source converts it to 24 bits in place.
// The methods that build their palette from the image ("Quantize", "QuantizeWindows") give each
// of the exact colours that the source holds an entry of its own, so that with dither kind 0 its
// pixels keep it; the fixed palettes ignore them.
PaletteHandle MakeReductionPalette(Bitmap& source, std::uint8_t method, std::int32_t bitCount,
                                   const std::vector<PaletteEntry>& exactColors = {});
// The colour table of a reduced picture: the palette followed by black up to 256 entries.
PaletteHandle ReducedColourTable(const Palette& palette);

// One palette of a method (1 to 8) for several bitmaps that are shown together, from their
// colours counted beforehand in the order their pixels would be read (the first pixel of each
// colour decides its place): the fixed palettes as they are, the quantizers' tree as the pixels
// of all of them would make it (the exact colours as MakeReductionPalette keeps them).
PaletteHandle MakeSharedPalette(const std::vector<ColourUse>& uses, std::uint8_t method, std::int32_t bitCount,
                                const std::vector<PaletteEntry>& exactColors = {});
// The source's pixels mapped onto the palette by the method's search, into indices (width x
// height bytes, top row first, rows back to back). Dither kind 0 maps each pixel to its nearest
// colour; any other kind diffuses the error (Floyd-Steinberg). Reading the source converts it to
// 24 bits in place. beforeRow, when given, is called with each row's number before it is mapped.
// False, with nothing written, when the search has no colours to answer with.
bool MapToPalette(Bitmap& source, const Palette& palette, std::uint8_t method, std::uint8_t ditherKind,
                  std::uint8_t* indices, const std::function<void(int)>& beforeRow = {});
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
