/*
 * Checks how ReadBmpHeader turns the first bytes of a BMP file into header fields. The inputs are
 * built byte by byte as strings, without pixels, so each test controls exactly how much of a file
 * is present. Three outcomes are told apart: a filled header, an empty optional when the bytes so
 * far are too few, and InvalidGraphic when more bytes could not help.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/Errors.h"
#include "platform/image/BmpHeader.h"

namespace quillon {
namespace {

// Gives the n low bytes of v, lowest first: Little(1078, 4) is 36 04 00 00 in hex.
std::string Little(std::uint32_t v, int n) {
    std::string bytes;
    for (int i = 0; i < n; ++i) bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
    return bytes;
}

// A file header and an info header of infoSize bytes (40 or more) for a 3 x -2 image.
std::string InfoHeaders(std::uint32_t infoSize, std::uint32_t bitCount, std::uint32_t compression) {
    std::string bytes = "BM" + Little(0, 4) + Little(0, 4) + Little(1078, 4) + Little(infoSize, 4) + Little(3, 4) +
                        Little(static_cast<std::uint32_t>(-2), 4) + Little(1, 2) + Little(bitCount, 2) + Little(compression, 4) +
                        Little(0, 4) + Little(0, 4) + Little(0, 4) + Little(7, 4) + Little(0, 4);
    // The fields above make 54 bytes, so a 40-byte header is left as it is and a longer one is
    // filled up with zeros.
    bytes.resize(14 + infoSize, '\0');
    return bytes;
}

TEST(BmpHeader, ReadsTheFieldsOfEachHeaderKind) {
    const std::optional<BmpHeader> info = ReadBmpHeader(InfoHeaders(40, 8, bmp::CompressionNone));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->PixelOffset, 1078u);
    EXPECT_EQ(info->Width, 3);
    EXPECT_EQ(info->Height, -2);  // top-down
    EXPECT_EQ(info->BitCount, 8u);
    EXPECT_EQ(info->ColoursUsed, 7u);
    // The colour table starts right after both headers: 14 + 40 = 54, or 14 + 12 = 26 for the core
    // header below.
    EXPECT_EQ(info->ColourTableAt, 54u);
    EXPECT_EQ(info->ColourEntrySize(), 4u);

    // The old core header: 16-bit sizes, three-byte colours, no compression field.
    const std::string core = "BM" + Little(0, 4) + Little(0, 4) + Little(26, 4) + Little(12, 4) + Little(640, 2) +
                             Little(480, 2) + Little(1, 2) + Little(4, 2);
    const std::optional<BmpHeader> old = ReadBmpHeader(core);
    ASSERT_TRUE(old);
    EXPECT_TRUE(old->IsCore());
    EXPECT_EQ(old->Width, 640);
    EXPECT_EQ(old->Height, 480);
    EXPECT_EQ(old->BitCount, 4u);
    EXPECT_EQ(old->ColourTableAt, 26u);
    EXPECT_EQ(old->ColourEntrySize(), 3u);
}

TEST(BmpHeader, BitFieldMasksFollowAPlainInfoHeaderAndArePartOfLongerOnes) {
    const std::string masks = Little(0xF800, 4) + Little(0x07E0, 4) + Little(0x001F, 4);
    const std::optional<BmpHeader> plain = ReadBmpHeader(InfoHeaders(40, 16, bmp::CompressionBitFields) + masks);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->Masks, (BmpMasks{0xF800, 0x07E0, 0x001F}));
    // Three masks of four bytes stand between the 40-byte header and the table, which moves it
    // from 54 to 66.
    EXPECT_EQ(plain->ColourTableAt, 66u);

    std::string v4 = InfoHeaders(108, 16, bmp::CompressionBitFields);
    // In a 108-byte header the masks take the same offsets, 54 to 65, but lie inside it, so they
    // are overwritten in place and the table is not moved any further.
    v4.replace(54, 12, masks);
    const std::optional<BmpHeader> longer = ReadBmpHeader(v4);
    ASSERT_TRUE(longer);
    EXPECT_EQ(longer->Masks, (BmpMasks{0xF800, 0x07E0, 0x001F}));
    EXPECT_EQ(longer->ColourTableAt, 14u + 108u);
}

TEST(BmpHeader, ShortBytesAskForMoreAndMalformedHeadersFail) {
    const std::string whole = InfoHeaders(40, 16, bmp::CompressionBitFields) + std::string(12, '\0');
    // Each length stops inside a different part: the signature, the header size field (bytes 14 to
    // 17), the info header one byte before its end, and the masks one byte before theirs.
    for (const std::size_t length : {std::size_t{1}, std::size_t{17}, std::size_t{53}, std::size_t{65}})
        EXPECT_FALSE(ReadBmpHeader(whole.substr(0, length))) << length << " bytes";

    EXPECT_THROW(ReadBmpHeader("XY" + whole.substr(2)), InvalidGraphic);
    // Only the size field is changed. For 1025 the string is shorter than the header claims to be,
    // yet the answer must be a refusal and not a request for more bytes.
    for (const std::uint32_t infoSize : {16u, 39u, 1025u})
        EXPECT_THROW(ReadBmpHeader(InfoHeaders(40, 8, 0).replace(14, 4, Little(infoSize, 4))), InvalidGraphic) << infoSize;
    // Bit fields in a header too short to hold the masks and too long to be followed by them.
    EXPECT_THROW(ReadBmpHeader(InfoHeaders(44, 16, bmp::CompressionBitFields) + std::string(12, '\0')), InvalidGraphic);
}

}  // namespace
}  // namespace quillon
