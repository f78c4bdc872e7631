/*
 * Finds a picture's kind, stored size and orientation from its first bytes, without decoding
 * pixels. ReadPictureHeader picks a parser by signature; the PNG and JPEG parsers take their
 * numbers through Fields, which checks each read against the end of the bytes. Once the signature
 * matches, a JPEG that ends too early gives nullopt, while a PNG in that state throws. The limits
 * stand apart: CheckPictureSize applies them to a header already read.
 */
#include "platform/image/PictureHeader.h"

#include "platform/core/Errors.h"
#include "platform/image/BmpHeader.h"
#include "platform/image/ImageMessages.h"

namespace quillon {

namespace {

[[noreturn]] void Invalid() { throw InvalidGraphic(platmsg::InvalidBitmap); }

// substr clips at the end, so bytes shorter than the signature compare unequal instead of
// throwing.
bool StartsWith(std::string_view bytes, std::string_view signature) { return bytes.substr(0, signature.size()) == signature; }

// Bounds-checked little- and big-endian fields.
class Fields {
public:
    Fields(std::string_view bytes, bool bigEndian) : bytes_(bytes), bigEndian_(bigEndian) {}
    // Subtracts rather than testing at + n, which could wrap for a huge offset and pass.
    bool Has(std::size_t at, std::size_t n) const { return at <= bytes_.size() && n <= bytes_.size() - at; }
    std::uint32_t Get(std::size_t at, int n) const {
        if (!Has(at, static_cast<std::size_t>(n))) Invalid();
        std::uint32_t value = 0;
        for (int i = 0; i < n; ++i) {
            // The most significant byte enters value first: little-endian 12 01 is taken from
            // index 1, then 0, and gives 0x0112.
            const int index = bigEndian_ ? i : n - 1 - i;
            value = (value << 8) | static_cast<std::uint8_t>(bytes_[at + static_cast<std::size_t>(index)]);
        }
        return value;
    }

private:
    std::string_view bytes_;
    bool bigEndian_;
};

std::optional<PictureHeader> ReadBmp(std::string_view bytes) {
    const std::optional<BmpHeader> bmp = ReadBmpHeader(bytes);
    if (!bmp) return std::nullopt;
    PictureHeader header;
    header.width = bmp->Width;
    header.height = bmp->Height < 0 ? -bmp->Height : bmp->Height;  // top-down rows
    if (bmp->Height > 0) header.orientation = 4;                      // the bottom row first
    if (header.width <= 0 || header.height <= 0) Invalid();
    // Uncompressed rows (plain or bit fields) must all be there; the last one may lack its padding.
    if (bmp->Compression == bmp::CompressionNone || bmp->Compression == bmp::CompressionBitFields ||
        bmp->Compression == bmp::CompressionAlphaBitFields) {
        if (bmp->BitCount == 0 || bmp->BitCount > 32) Invalid();
        const std::uint64_t rowBits = static_cast<std::uint64_t>(header.width) * bmp->BitCount;
        const std::uint64_t stride = (rowBits + 31) / 32 * 4;
        // Rows before the last count with their padding to 4 bytes. Width 5 at 24 bits is 120
        // bits, so the stride is 16 and the last row 15 bytes; three rows need PixelOffset + 47.
        // The size check above keeps height - 1 from wrapping.
        header.minimumBytes = bmp->PixelOffset + stride * static_cast<std::uint64_t>(header.height - 1) + (rowBits + 7) / 8;
    }
    return header;
}

PictureHeader ReadPng(std::string_view bytes) {
    const Fields f(bytes, true);
    // The first chunk's type follows the 8-byte signature and a 4-byte length; its data, from 16
    // on, starts with width and height.
    if (!f.Has(12, 4) || bytes.substr(12, 4) != "IHDR") Invalid();
    PictureHeader header{PictureHeader::Kind::Png, f.Get(16, 4), f.Get(20, 4)};
    if (header.width <= 0 || header.height <= 0) Invalid();
    return header;
}

// The orientation tag (0x0112) of IFD0 in an APP1 segment's EXIF data; 1 when absent or odd.
int ExifOrientation(std::string_view segment) {
    // The length is given because the literal holds zero bytes, and would otherwise end at the
    // first one.
    if (!StartsWith(segment, std::string_view("Exif\0\0", 6))) return 1;
    const std::string_view tiff = segment.substr(6);
    if (!StartsWith(tiff, "II") && !StartsWith(tiff, "MM")) return 1;
    const Fields f(tiff, tiff[0] == 'M');
    // Offsets count from the byte-order mark. Each Get here follows a Has, so cut-off EXIF data
    // yields 1 instead of refusing the picture.
    if (!f.Has(4, 4)) return 1;
    const std::uint32_t ifd = f.Get(4, 4);
    if (!f.Has(ifd, 2)) return 1;
    const std::uint32_t count = f.Get(ifd, 2);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t entry = ifd + 2 + std::size_t{12} * i;
        if (!f.Has(entry, 12)) return 1;
        if (f.Get(entry, 2) != 0x0112) continue;
        const std::uint32_t value = f.Get(entry + 8, 2);  // a SHORT sits at the start of the value field
        return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
    }
    return 1;
}

std::optional<PictureHeader> ReadJpeg(std::string_view bytes) {
    const Fields f(bytes, true);
    PictureHeader header{PictureHeader::Kind::Jpeg};
    std::size_t at = 2;
    for (;;) {
        if (!f.Has(at, 4)) return std::nullopt;
        if (static_cast<std::uint8_t>(bytes[at]) != 0xFF) Invalid();
        const std::uint8_t marker = static_cast<std::uint8_t>(bytes[at + 1]);
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // markers without a length
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) Invalid();  // image data or end before any frame header
        const std::uint32_t length = f.Get(at + 2, 2);
        if (length < 2) Invalid();
        // C4, C8 and CC lie within the range of frame markers but carry no frame header, so no
        // size may be read from them.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (!f.Has(at + 4, 5)) return std::nullopt;
            header.height = f.Get(at + 5, 2);
            header.width = f.Get(at + 7, 2);
            if (header.width <= 0 || header.height <= 0) Invalid();
            return header;
        }
        // An APP1 segment may hold something other than EXIF, so the search goes on until one
        // gives an orientation other than 1.
        if (marker == 0xE1 && header.orientation == 1) {
            if (!f.Has(at + 4, length - 2)) return std::nullopt;
            header.orientation = ExifOrientation(bytes.substr(at + 4, length - 2));
        }
        // length counts its own two bytes but not the marker: a segment at 2 with length 16 puts
        // the next one at 20.
        at += 2 + length;
    }
}

}  // namespace

std::optional<PictureHeader> ReadPictureHeader(std::string_view bytes) {
    if (StartsWith(bytes, "BM")) return ReadBmp(bytes);
    if (StartsWith(bytes, "\x89PNG\r\n\x1A\n")) return ReadPng(bytes);
    if (StartsWith(bytes, "\xFF\xD8\xFF")) return ReadJpeg(bytes);
    throw InvalidGraphic(platmsg::NotAPicture);
}

void CheckPictureSize(const PictureHeader& header, std::uint64_t maxPixels) {
    if (header.width > MaxPictureSide || header.height > MaxPictureSide)
        throw InvalidGraphic(platmsg::PictureSideTooLong(header.width, header.height, MaxPictureSide));
    // Both sides are at most 65535 here, so the product cannot overflow. A picture of exactly
    // maxPixels passes.
    if (static_cast<std::uint64_t>(header.width) * static_cast<std::uint64_t>(header.height) > maxPixels) {
        throw InvalidGraphic(platmsg::BitmapTooLarge(header.width, header.height));
    }
}

}  // namespace quillon
