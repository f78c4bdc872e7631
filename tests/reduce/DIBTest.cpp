#include <gtest/gtest.h>

#include <cstdint>

#include "platform/core/Errors.h"
#include "platform/image/ImageMessages.h"
#include "reduce/DIB.h"
#include "reduce/GIFException.h"
#include "reduce/ReduceMessages.h"

namespace quillon {
namespace {

std::uint32_t Le32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24); }

TEST(DIBWriter, StoresPaddedRowsBottomRowFirst) {
    struct Case {
        PixelFormat format;
        std::uint32_t rowSize, infoSize, bits;
    };
    for (const Case c : {Case{PixelFormat::Bits8, 4, 1064, 8}, Case{PixelFormat::Bits24, 12, 40, 24}}) {
        Bitmap target;
        TDIBWriter writer(target, c.format, 3, 2, nullptr);
        std::uint8_t* row0 = writer.RowAddress(0);
        std::uint8_t* row1 = writer.RowAddress(1);
        EXPECT_EQ(writer.StoredRowSize(), c.rowSize);
        EXPECT_EQ(writer.PixelBlockSize(), 2 * c.rowSize);
        EXPECT_EQ(writer.InfoSize(), c.infoSize);
        // Row 0 (the top row) is the second stored row.
        EXPECT_EQ(row0, writer.PixelBlock() + c.rowSize);
        EXPECT_EQ(row1, writer.PixelBlock());
        const std::uint8_t* h = writer.InfoBlock();
        EXPECT_EQ(Le32(h), 40u);
        EXPECT_EQ(Le32(h + 4), 3u);
        EXPECT_EQ(Le32(h + 8), 2u);  // positive height
        EXPECT_EQ(h[14], c.bits);
        EXPECT_EQ(Le32(h + 16), 0u);  // no compression
        EXPECT_EQ(Le32(h + 20), 0u);  // image size 0
    }
}

TEST(DIBWriter, ColourTableHas256EntriesPaddedWithBlack) {
    const Palette palette({{10, 20, 30, 4}, {200, 100, 50, 0}});
    Bitmap target;
    TDIBWriter writer(target, PixelFormat::Bits8, 2, 1, &palette);
    std::uint8_t* row = writer.RowAddress(0);
    const std::uint8_t* h = writer.InfoBlock();
    EXPECT_EQ(Le32(h + 32), 256u);  // colours used
    EXPECT_EQ(Le32(h + 36), 2u);    // important colours
    const std::uint8_t* table = h + 40;
    EXPECT_EQ(Le32(table), 0x000A141Eu);  // blue 30, green 20, red 10, then 0
    EXPECT_EQ(Le32(table + 4), 0x00C86432u);
    for (int i = 2; i < 256; ++i) EXPECT_EQ(Le32(table + 4 * i), 0u) << i;

    row[0] = 1;
    row[1] = 0;
    EXPECT_EQ(target.GetWidth(), 0);  // nothing handed over before the writer is finished
    writer.Finish();
    ASSERT_EQ(target.GetPixelFormat(), PixelFormat::Bits8);
    ASSERT_EQ(target.GetWidth(), 2);
    ASSERT_EQ(target.GetPalette()->Count(), 256u);
    EXPECT_EQ(target.ScanLine(0)[0], 1);
    EXPECT_EQ(target.GetPixel(0, 0), 0x3264C8u);
    EXPECT_EQ(target.GetPalette()->Entry(255), (PaletteEntry{0, 0, 0, 0}));
}

TEST(DIBWriter, HandsOverTwentyFourBitRowsTopRowFirst) {
    Bitmap target(5, 5);
    {
        TDIBWriter writer(target, PixelFormat::Bits24, 1, 2, nullptr);
        writer.RowAddress(0)[2] = 0xFF;  // top pixel red
        writer.RowAddress(1)[0] = 0xFF;  // bottom pixel blue
        writer.Finish();
    }
    EXPECT_EQ(target.GetPixelFormat(), PixelFormat::Bits24);
    EXPECT_EQ(target.GetWidth(), 1);
    EXPECT_EQ(target.GetPixel(0, 0), 0x0000FFu);
    EXPECT_EQ(target.GetPixel(0, 1), 0xFF0000u);
}

TEST(DIBWriter, FailuresCarryTheirMessages) {
    Bitmap target;
    auto message = [&](auto action) -> std::string {
        try {
            action();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "no failure";
    };
    EXPECT_EQ(message([&] { TDIBWriter w(target, PixelFormat::Bits4, 1, 1, nullptr); }), reducemsg::UnsupportedPixelFormat);
    EXPECT_EQ(message([&] { TDIBWriter w(target, PixelFormat::Device, 1, 1, nullptr); }), reducemsg::UnsupportedPixelFormat);
    EXPECT_EQ(message([&] { TDIBWriter w(target, PixelFormat::Bits8, 0, 1, nullptr); }), platmsg::InvalidImageDimensions);
    EXPECT_EQ(message([&] { TDIBWriter w(target, PixelFormat::Bits8, 1, 0, nullptr); }), platmsg::InvalidImageDimensions);
    EXPECT_EQ(message([&] { TDIBWriter w(target, PixelFormat::Bits8, -1, 1, nullptr); }), platmsg::InvalidImageDimensions);
    EXPECT_THROW((TDIBWriter(target, PixelFormat::Bits4, 1, 1, nullptr)), GIFException);

    TDIBWriter writer(target, PixelFormat::Bits8, 2, 2, nullptr);
    EXPECT_THROW(writer.RowAddress(2), InvalidGraphicOperation);
    EXPECT_THROW(writer.RowAddress(-1), InvalidGraphicOperation);
    EXPECT_EQ(message([&] { writer.RowAddress(2); }), platmsg::ScanLineOutOfRange);

    TDIBWriter huge(target, PixelFormat::Bits24, 0x7FFFFFFF, 0x7FFFFFFF, nullptr);
    EXPECT_THROW(huge.RowAddress(0), OutOfMemory);
    EXPECT_EQ(message([&] { huge.RowAddress(0); }), reducemsg::DIBAllocationFailed);
}

TEST(DIBWriter, FreedUnfinishedLeavesTheTargetAlone) {
    Bitmap target(3, 3);
    {
        TDIBWriter writer(target, PixelFormat::Bits8, 1, 1, nullptr);
        writer.RowAddress(0)[0] = 7;
    }
    EXPECT_EQ(target.GetWidth(), 3);
    EXPECT_EQ(target.GetPixelFormat(), PixelFormat::Device);
}

TEST(DIBReader, ConvertsTheBitmapForGood) {
    Bitmap b(2, 1);
    b.SetPixel(1, 0, 0x332211);
    {
        TDIBReader reader(b, PixelFormat::Bits24);
        const std::uint8_t* row = reader.RowAddress(0);
        EXPECT_EQ(row[3], 0x33);
        EXPECT_EQ(row[5], 0x11);
        EXPECT_THROW(reader.RowAddress(1), InvalidGraphicOperation);
    }
    EXPECT_EQ(BitmapFormat(b), PixelFormat::Bits24);
    SetBitmapFormat(b, PixelFormat::Device);
    EXPECT_EQ(BitmapFormat(b), PixelFormat::Device);
}

}  // namespace
}  // namespace quillon
