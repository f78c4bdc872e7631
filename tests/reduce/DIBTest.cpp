/*
 * Checks that a TDIBReader gives a bitmap's rows in the pixel format asked for, and that the
 * bitmap stays converted after the reader is gone.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/core/Errors.h"
#include "platform/image/ImageMessages.h"
#include "reduce/DIB.h"

namespace quillon {
namespace {

TEST(DIBReader, ConvertsTheBitmapForGood) {
    Bitmap b(2, 1);
    b.SetPixel(1, 0, 0x332211);
    {
        TDIBReader reader(b, PixelFormat::Bits24);
        const std::uint8_t* row = reader.RowAddress(0);
        // The colour is 0x00BBGGRR: pixel 1 starts at byte 3, blue first and red last.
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
