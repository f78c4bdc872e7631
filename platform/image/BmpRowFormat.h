#pragma once
// The rows of an uncompressed or bit-field BMP: how they are stored, the bitmap format that holds
// them, and the turning of one stored row into a row of that format. Both BMP readers use it: the
// one that loads the whole bitmap and the one that hands a background picture over row by row.

#include <cstddef>
#include <cstdint>

#include "platform/core/Stream.h"
#include "platform/image/Bitmap.h"
#include "platform/image/BmpHeader.h"

namespace quillon {

// Reads the headers of the file that starts at start and leaves the stream at the colour table.
// A stream that ends inside them fails as a short read does.
BmpHeader ReadBmpHeaders(Stream& stream, std::int64_t start);

struct BmpRowFormat {
    int width = 0;
    int height = 0;
    bool bottomUp = false;
    std::uint32_t bitCount = 0;
    PixelFormat target = PixelFormat::Device;  // the bitmap format that holds a row
    std::size_t storedRow = 0;                 // bytes of one stored row, its padding included
    BmpMasks masks;
    // True for bit fields that no format of ours has: their rows are turned into 24 bits.
    bool unpacks = false;
};

// The rows of a plain or bit-field BMP. Other compressions, bit counts other than 1, 4, 8, 16, 24
// and 32, and sizes no bitmap has fail with InvalidGraphic ("Bitmap image is not valid").
BmpRowFormat PlainBmpRowFormat(const BmpHeader& header);

// The colour table of an indexed BMP, read at the stream's position. A table of more than 256
// entries fails with InvalidGraphic, a stream that ends inside it as a short read does.
PaletteHandle ReadBmpColourTable(Stream& stream, const BmpHeader& header);

// Turns a stored row of a format that unpacks into its row of format.target.
void UnpackBmpRow(const BmpRowFormat& format, const std::uint8_t* stored, std::uint8_t* to);

}  // namespace quillon
