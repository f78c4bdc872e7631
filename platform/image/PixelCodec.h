/*
 * Converts a pixel between its place in a packed row, its raw value and a colour 0x00BBGGRR.
 * ReadRaw and WriteRaw move raw values out of and into rows; ColourOfRaw and RawOfColour translate
 * them for the true-colour formats. An indexed raw value must instead be looked up in a palette,
 * whose entry ColourOfEntry converts. The caller keeps x inside the row.
 */
#pragma once
// Reading and writing one pixel of a bitmap row in any pixel format. A raw value is what the row
// stores for the pixel: a palette index in the indexed formats, the packed bits in the others.

#include <cstdint>
#include <cstring>

#include "platform/image/Bitmap.h"

namespace quillon::pixelcodec {

inline std::uint32_t Rgb(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    return red | (green << 8) | (blue << 16);
}
inline std::uint8_t RedOf(std::uint32_t colour) { return static_cast<std::uint8_t>(colour); }
inline std::uint8_t GreenOf(std::uint32_t colour) { return static_cast<std::uint8_t>(colour >> 8); }
inline std::uint8_t BlueOf(std::uint32_t colour) { return static_cast<std::uint8_t>(colour >> 16); }

// Widens a 5- or 6-bit channel to 8 bits so that the largest value becomes 255.
inline std::uint32_t Expand5(std::uint32_t v) { return (v << 3) | (v >> 2); }
// 63 gives 252 | 3 = 255, where a bare shift would stop at 252; 32 gives 128 | 2 = 130, and 0
// stays 0.
inline std::uint32_t Expand6(std::uint32_t v) { return (v << 2) | (v >> 4); }

inline std::uint32_t ReadRaw(const std::uint8_t* row, int x, PixelFormat format) {
    switch (format) {
        // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted right by 5.
        case PixelFormat::Bits1: return (row[x >> 3] >> (7 - (x & 7))) & 1u;
        // An even x takes the high half of the byte, an odd x the low half.
        case PixelFormat::Bits4: return (x & 1) ? (row[x >> 1] & 0x0Fu) : (row[x >> 1] >> 4);
        case PixelFormat::Bits8: return row[x];
        case PixelFormat::Bits15:
        case PixelFormat::Bits16: return row[2 * x] | (static_cast<std::uint32_t>(row[2 * x + 1]) << 8);
        case PixelFormat::Bits24:
            return row[3 * x] | (static_cast<std::uint32_t>(row[3 * x + 1]) << 8) |
                   (static_cast<std::uint32_t>(row[3 * x + 2]) << 16);
        case PixelFormat::Device:
        case PixelFormat::Bits32: {
            std::uint32_t v;
            // memcpy because row + 4 * x need not be aligned for a 32-bit read.
            std::memcpy(&v, row + 4 * x, 4);
            return v;
        }
        case PixelFormat::Custom: break;
    }
    return 0;
}

inline void WriteRaw(std::uint8_t* row, int x, PixelFormat format, std::uint32_t raw) {
    switch (format) {
        case PixelFormat::Bits1: {
            const std::uint8_t bit = static_cast<std::uint8_t>(0x80u >> (x & 7));
            // Neighbouring pixels share this byte, so only the one bit may change; the 4-bit case
            // keeps the other half likewise.
            row[x >> 3] = static_cast<std::uint8_t>((raw & 1u) ? (row[x >> 3] | bit) : (row[x >> 3] & ~bit));
            return;
        }
        case PixelFormat::Bits4: {
            std::uint8_t& b = row[x >> 1];
            b = (x & 1) ? static_cast<std::uint8_t>((b & 0xF0u) | (raw & 0x0Fu))
                        : static_cast<std::uint8_t>((b & 0x0Fu) | ((raw & 0x0Fu) << 4));
            return;
        }
        case PixelFormat::Bits8: row[x] = static_cast<std::uint8_t>(raw); return;
        case PixelFormat::Bits15:
        case PixelFormat::Bits16:
            row[2 * x] = static_cast<std::uint8_t>(raw);
            row[2 * x + 1] = static_cast<std::uint8_t>(raw >> 8);
            return;
        case PixelFormat::Bits24:
            row[3 * x] = static_cast<std::uint8_t>(raw);
            row[3 * x + 1] = static_cast<std::uint8_t>(raw >> 8);
            row[3 * x + 2] = static_cast<std::uint8_t>(raw >> 16);
            return;
        case PixelFormat::Device:
        case PixelFormat::Bits32: std::memcpy(row + 4 * x, &raw, 4); return;
        case PixelFormat::Custom: return;
    }
}

// Colour value of a raw value of a true-colour format.
inline std::uint32_t ColourOfRaw(std::uint32_t raw, PixelFormat format) {
    switch (format) {
        // Device already stores 0x00BBGGRR, so only the top byte is cleared.
        case PixelFormat::Device: return raw & 0x00FFFFFFu;
        case PixelFormat::Bits15: return Rgb(Expand5((raw >> 10) & 31u), Expand5((raw >> 5) & 31u), Expand5(raw & 31u));
        case PixelFormat::Bits16: return Rgb(Expand5((raw >> 11) & 31u), Expand6((raw >> 5) & 63u), Expand5(raw & 31u));
        case PixelFormat::Bits24:
        // These formats hold red in the high byte, so red and blue change places: raw 0x00FF8000
        // becomes colour 0x000080FF.
        case PixelFormat::Bits32: return Rgb((raw >> 16) & 0xFFu, (raw >> 8) & 0xFFu, raw & 0xFFu);
        default: return 0;
    }
}

// Raw value of a colour in a true-colour format.
inline std::uint32_t RawOfColour(std::uint32_t colour, PixelFormat format) {
    const std::uint32_t r = RedOf(colour), g = GreenOf(colour), b = BlueOf(colour);
    switch (format) {
        case PixelFormat::Device: return colour & 0x00FFFFFFu;
        case PixelFormat::Bits15: return ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
        // The low bits of each channel are dropped, so a colour may come back changed: red 200 is
        // stored as 25 and expands to 206. A raw value turned into a colour and back is unchanged.
        case PixelFormat::Bits16: return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
        case PixelFormat::Bits24:
        case PixelFormat::Bits32: return (r << 16) | (g << 8) | b;
        // Indexed formats end here with 0, because finding an index for a colour takes a palette.
        default: return 0;
    }
}

inline std::uint32_t ColourOfEntry(const PaletteEntry& e) { return Rgb(e.Red, e.Green, e.Blue); }

}  // namespace quillon::pixelcodec
