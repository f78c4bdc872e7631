#include "reduce/IndexedBitmap.h"

#include <algorithm>

#include "reduce/ColorLookup.h"
#include "reduce/ColorQuantizer.h"
#include "reduce/DIB.h"
#include "reduce/DitherEngine.h"
#include "reduce/FixedPalettes.h"

namespace quillon {

namespace {

// Above this many pixels the result bitmap waits at 1 bit per pixel, so that it holds no
// full-colour surface while the reduction runs.
constexpr long long SmallBitmapPixels = 500000;

PaletteHandle PaletteForMethod(std::uint8_t method, TDIBReader& reader, std::int32_t bitCount) {
    switch (method) {
        case reduction::Windows20: return MakeDefaultPalette();
        case reduction::Windows256: return MakeHalftonePalette();
        case reduction::WindowsGray: return MakeWindowsGrayPalette();
        case reduction::Monochrome: return MakeMonochromePalette();
        case reduction::GrayScale: return MakeGrayPalette();
        case reduction::Netscape: return MakeWebPalette();
        case reduction::QuantizeWindows: {
            TDIBReader second(reader.SourceBitmap, PixelFormat::Bits24);
            return MakeQuantizedPalette(second, 256, 8, true);
        }
        default: {
            const std::int32_t bits = std::clamp(bitCount, 1, 8);
            return MakeQuantizedPalette(reader, 1 << bits, 8, false);
        }
    }
}

std::unique_ptr<TColorLookup> SearchForMethod(std::uint8_t method, const Palette* palette) {
    switch (method) {
        case reduction::Monochrome: return std::make_unique<TMonochromeLookup>(palette);
        case reduction::GrayScale: return std::make_unique<TGrayScaleLookup>(palette);
        case reduction::Netscape: return std::make_unique<TNetscapeColorLookup>(palette);
        default: return std::make_unique<TFastColorLookup>(palette);
    }
}

std::unique_ptr<TDitherEngine> EngineForKind(std::uint8_t ditherKind, std::int32_t width, TColorLookup& search) {
    if (ditherKind == 0) return std::make_unique<TDitherEngine>(width, search);
    return std::make_unique<TFloydSteinbergDitherer>(width, search);
}

}  // namespace

std::unique_ptr<Bitmap> MakeIndexedBitmap(Bitmap& source, std::uint8_t method, std::uint8_t ditherKind,
                                          std::int32_t bitCount) {
    auto result = std::make_unique<Bitmap>();
    if (method == reduction::None) {
        result->Assign(source);
        result->SetPixelFormat(PixelFormat::Bits24);
        return result;
    }
    const int width = source.GetWidth(), height = source.GetHeight();
    if (static_cast<long long>(width) * height > SmallBitmapPixels) result->SetPixelFormat(PixelFormat::Bits1);

    TDIBReader reader(source, PixelFormat::Bits24);
    const PaletteHandle palette = PaletteForMethod(method, reader, bitCount);
    const std::unique_ptr<TColorLookup> search = SearchForMethod(method, palette.get());
    if (search->EntryCount == 0) return result;
    const std::unique_ptr<TDitherEngine> engine = EngineForKind(ditherKind, width, *search);

    TDIBWriter writer(*result, PixelFormat::Bits8, width, height, palette.get());
    std::uint8_t outRed, outGreen, outBlue;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* s = reader.RowAddress(y);
        std::uint8_t* d = writer.RowAddress(y);
        for (int c = engine->Column; c >= 0 && c < width; c = engine->Column)
            d[c] = engine->MapPixel(s[3 * c + 2], s[3 * c + 1], s[3 * c], outRed, outGreen, outBlue);
        engine->AdvanceRow();
    }
    writer.Finish();
    return result;
}

}  // namespace quillon
