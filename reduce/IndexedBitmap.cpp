/*
 * Reduces true-colour pictures to palette indices in two steps: a palette is made for the chosen
 * method, then the colours are mapped to its entries. The method code picks both the palette and
 * the nearest-colour search, so both steps need the same one for the search to suit the palette.
 * The work can start from a bitmap's pixels, read as 24-bit rows, or from a list of colours
 * counted beforehand. For such a list the result also tells which indices hold whatever order the
 * pixels come in.
 */
#include "reduce/IndexedBitmap.h"

#include <algorithm>
#include <unordered_map>

#include "reduce/ColorLookup.h"
#include "reduce/ColorQuantizer.h"
#include "reduce/DIB.h"
#include "reduce/DitherEngine.h"
#include "reduce/FixedPalettes.h"

namespace quillon {

namespace {

// A reduced picture's colour table always has this many entries, unused ones black.
constexpr std::size_t ReducedTableEntries = 256;

// The method's palette: a fixed one, or one the quantizer makes from the given source's colours,
// where quantize(colourCount, withSystemColours) makes it.
template <typename Quantize>
PaletteHandle PaletteForMethod(std::uint8_t method, std::int32_t bitCount, const Quantize& quantize) {
    switch (method) {
        case reduction::Windows20: return MakeDefaultPalette();
        case reduction::Windows256: return MakeHalftonePalette();
        case reduction::WindowsGray: return MakeWindowsGrayPalette();
        case reduction::Monochrome: return MakeMonochromePalette();
        case reduction::GrayScale: return MakeGrayPalette();
        case reduction::Netscape: return MakeWebPalette();
        // The bit count has no say here: the palette has 256 entries, system colours among them.
        case reduction::QuantizeWindows: return quantize(256, true);
        // Any other method code ends here too. The clamp keeps the colour count between 2 and 256:
        // a bit count of 4 gives 16 colours, 0 gives 2 and 12 gives 256.
        default: return quantize(1 << std::clamp(bitCount, 1, 8), false);
    }
}

PaletteHandle PaletteForMethod(std::uint8_t method, const std::vector<TDIBReader*>& readers, std::int32_t bitCount,
                               const std::vector<PaletteEntry>& exactColors) {
    return PaletteForMethod(method, bitCount, [&readers, &exactColors](std::int32_t colours, bool withSystemColours) {
        if (!withSystemColours) return MakeQuantizedPalette(readers, colours, 8, false, exactColors);
        // The quantizer reads the pixels afresh, through readers of its own.
        std::vector<std::unique_ptr<TDIBReader>> second;
        // The quantizer takes plain pointers, while the vector above owns the readers. Each reader
        // has its own heap allocation, so its address stays good when that vector grows, and all
        // of them live until the palette is returned.
        std::vector<TDIBReader*> pointers;
        for (TDIBReader* reader : readers) {
            second.push_back(std::make_unique<TDIBReader>(reader->SourceBitmap, PixelFormat::Bits24));
            pointers.push_back(second.back().get());
        }
        return MakeQuantizedPalette(pointers, colours, 8, true, exactColors);
    });
}

std::unique_ptr<TColorLookup> SearchForMethod(std::uint8_t method, const Palette* palette) {
    switch (method) {
        case reduction::Monochrome: return std::make_unique<TMonochromeLookup>(palette);
        case reduction::GrayScale: return std::make_unique<TGrayScaleLookup>(palette);
        case reduction::Netscape: return std::make_unique<TNetscapeColorLookup>(palette);
        default: return std::make_unique<TFastColorLookup>(palette);
    }
}

}  // namespace

PaletteHandle MakeReductionPalette(Bitmap& source, std::uint8_t method, std::int32_t bitCount,
                                   const std::vector<PaletteEntry>& exactColors) {
    // Making the reader converts the source to 24 bits for good, even when the method has a fixed
    // palette and no pixel is read.
    TDIBReader reader(source, PixelFormat::Bits24);
    return PaletteForMethod(method, {&reader}, bitCount, exactColors);
}

PaletteHandle ReducedColourTable(const Palette& palette) {
    std::vector<PaletteEntry> entries(ReducedTableEntries, PaletteEntry{0, 0, 0, 0});
    // Entries past the 256th are dropped and flags are cleared. A palette of 20 colours fills
    // entries 0 to 19 and leaves 20 to 255 black.
    for (std::size_t i = 0; i < palette.Count() && i < entries.size(); ++i) {
        const PaletteEntry& e = palette.Entry(i);
        entries[i] = PaletteEntry{e.Red, e.Green, e.Blue, 0};
    }
    return std::make_unique<Palette>(entries);
}

bool MapToPalette(Bitmap& source, const Palette& palette, std::uint8_t method, std::uint8_t ditherKind,
                  std::uint8_t* indices, const std::function<void(int)>& beforeRow) {
    const std::unique_ptr<TColorLookup> search = SearchForMethod(method, &palette);
    // This comes before the reader is made, so on failure the source keeps its format and no index
    // is written.
    if (search->EntryCount == 0) return false;
    TDIBReader reader(source, PixelFormat::Bits24);
    const int width = source.GetWidth(), height = source.GetHeight();
    if (ditherKind == 0) {
        // Without diffusion a pixel's index depends on its colour alone; the rows still run in
        // serpentine order, the order in which the search meets colours it remembers.
        for (int y = 0; y < height; ++y) {
            // Calling an empty std::function throws, so the callback may be left out.
            if (beforeRow) beforeRow(y);
            // Rows of indices follow each other without padding, so the caller's buffer must hold
            // width times height bytes. The factors are widened before multiplying, as the product
            // could overflow an int.
            search->MapRow(reader.RowAddress(y), indices + static_cast<std::size_t>(y) * static_cast<std::size_t>(width),
                           width, y % 2 == 0);
        }
        return true;
    }
    // Every other kind diffuses the error.
    const auto engine = std::make_unique<TFloydSteinbergDitherer>(width, *search);
    std::uint8_t outRed, outGreen, outBlue;
    for (int y = 0; y < height; ++y) {
        if (beforeRow) beforeRow(y);
        const std::uint8_t* s = reader.RowAddress(y);
        std::uint8_t* d = indices + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        // The engine moves Column itself, so the loop reads it again after each pixel and ends
        // when it leaves the row at either side. With width 3, row 0 visits 0, 1, 2 and stops at
        // 3; row 1 visits 2, 1, 0 and stops at -1.
        for (int c = engine->Column; c >= 0 && c < width; c = engine->Column)
            d[c] = engine->MapPixel(s[3 * c + 2], s[3 * c + 1], s[3 * c], outRed, outGreen, outBlue);
        // Without this turn Column would stay outside the row and the next row would map nothing.
        engine->AdvanceRow();
    }
    return true;
}

PaletteHandle MakeSharedPalette(const std::vector<ColourUse>& uses, std::uint8_t method, std::int32_t bitCount,
                                const std::vector<PaletteEntry>& exactColors) {
    return PaletteForMethod(method, bitCount, [&uses, &exactColors](std::int32_t colours, bool withSystemColours) {
        return MakeQuantizedPalette(uses, colours, 8, withSystemColours, exactColors);
    });
}

std::uint16_t SearchGroup(std::uint32_t colour) {
    // The colour is 0x00BBGGRR, so red is the low byte.
    return TFastColorLookup::Key(static_cast<std::uint8_t>(colour), static_cast<std::uint8_t>(colour >> 8),
                                 static_cast<std::uint8_t>(colour >> 16));
}

std::optional<ColourIndices> IndicesOfColours(const std::vector<ColourUse>& colours, const Palette& palette,
                                              std::uint8_t method) {
    const std::unique_ptr<TColorLookup> search = SearchForMethod(method, &palette);
    if (search->EntryCount == 0) return std::nullopt;
    // Null when the search is of another class; each colour then goes straight to MapColor and its
    // index is fixed.
    const auto* remembering = dynamic_cast<const TFastColorLookup*>(search.get());
    ColourIndices indices;
    // The colours of each group the search remembers its first answer for, with their nearest entries.
    std::unordered_map<std::uint16_t, std::vector<std::pair<std::uint32_t, std::uint8_t>>> groups;
    std::uint8_t red, green, blue;
    for (const ColourUse& use : colours) {
        const auto r = static_cast<std::uint8_t>(use.Colour), g = static_cast<std::uint8_t>(use.Colour >> 8),
                   b = static_cast<std::uint8_t>(use.Colour >> 16);
        // Nearest gives each colour its own answer, so the members of a group can be compared;
        // MapColor could repeat the answer remembered for an earlier member.
        if (remembering && remembering->RemembersFirstAnswer(r, g, b))
            groups[SearchGroup(use.Colour)].emplace_back(use.Colour, remembering->Nearest(r, g, b));
        else
            indices.Fixed.emplace(use.Colour, search->MapColor(r, g, b, red, green, blue));
    }
    for (const auto& [group, members] : groups) {
        const std::uint8_t first = members.front().second;
        // If the members agree, it doesn't matter which one the search meets first. Nearest
        // entries 7 and 7 make both colours fixed at 7; with 7 and 9 the first one met would
        // decide for both, so each is filed under Nearest with its own entry.
        const bool agree =
            std::all_of(members.begin(), members.end(), [first](const auto& m) { return m.second == first; });
        for (const auto& [colour, nearest] : members) (agree ? indices.Fixed : indices.Nearest).emplace(colour, nearest);
    }
    return indices;
}

}  // namespace quillon
