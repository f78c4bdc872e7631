#include "platform/image/PictureFile.h"
#include "platform/core/CoreMessages.h"
#include "platform/image/ImageMessages.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/core/Errors.h"
#include "tests/platform/FourChannelJpeg.h"
#include "tests/support/Paths.h"
#include "tests/support/Ppm.h"

namespace quillon {
namespace {

using test::ReadPpm;

// The picture every BMP case encodes: 3 x 2 pixels, colours as 0x00BBGGRR, top row first.
const std::uint32_t Expected[2][3] = {{0x0000FF, 0x00FF00, 0xFF0000}, {0xFFFFFF, 0x000000, 0x0000FF}};
const std::uint32_t Palette4[4] = {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF};  // red, lime, blue, white
const std::uint8_t Indices[2][3] = {{0, 1, 2}, {3, 4, 0}};                  // index 4 is black

void Put32(std::string& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void Put16(std::string& b, std::uint16_t v) { Put32(b, v), b.resize(b.size() - 2); }

// A BMP file: file header, 40-byte info header (plus bit masks for bit fields), palette, pixels.
std::string MakeBmp(int bits, std::uint32_t compression, bool topDown, const std::string& pixels,
                    const std::vector<std::uint32_t>& masks = {}) {
    const int colours = bits <= 8 ? 1 << bits : 0;
    std::string info;
    Put32(info, 40);
    Put32(info, 3);
    Put32(info, static_cast<std::uint32_t>(topDown ? -2 : 2));
    Put16(info, 1);
    Put16(info, static_cast<std::uint16_t>(bits));
    Put32(info, compression);
    Put32(info, static_cast<std::uint32_t>(pixels.size()));
    Put32(info, 2835), Put32(info, 2835), Put32(info, 0), Put32(info, 0);
    for (std::uint32_t mask : masks) Put32(info, mask);
    for (int i = 0; i < colours; ++i) {
        const std::uint32_t c = i < 4 ? Palette4[i] : 0;
        info += static_cast<char>((c >> 16) & 0xFF), info += static_cast<char>((c >> 8) & 0xFF);
        info += static_cast<char>(c & 0xFF), info += '\0';
    }
    std::string file = "BM";
    Put32(file, static_cast<std::uint32_t>(14 + info.size() + pixels.size()));
    Put32(file, 0);
    Put32(file, static_cast<std::uint32_t>(14 + info.size()));
    return file + info + pixels;
}

// Rows in file order (bottom-up unless topDown), each padded to 4 bytes.
std::string Rows(bool topDown, int bytesPerRow, const std::function<void(std::string&, int y, int x)>& pixel) {
    std::string data;
    for (int r = 0; r < 2; ++r) {
        const int y = topDown ? r : 1 - r;
        std::string row;
        for (int x = 0; x < 3; ++x) pixel(row, y, x);
        row.resize(static_cast<std::size_t>(bytesPerRow), '\0');
        data += row;
    }
    return data;
}

std::uint32_t Colour(int y, int x) { return Expected[y][x]; }

std::string TrueColourRows(int bits, bool topDown) {
    return Rows(topDown, bits == 24 ? 12 : bits == 32 ? 12 : 8, [bits](std::string& row, int y, int x) {
        const std::uint32_t c = Colour(y, x);
        const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
        if (bits == 16) {  // 5-5-5
            const auto v = static_cast<std::uint16_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
            row += static_cast<char>(v & 0xFF), row += static_cast<char>(v >> 8);
        } else {
            row += static_cast<char>(b), row += static_cast<char>(g), row += static_cast<char>(r);
            if (bits == 32) row += '\0';
        }
    });
}

struct BmpCase {
    const char* name;
    std::string file;
};

std::vector<BmpCase> BmpCases() {
    std::vector<BmpCase> cases;
    const std::string rows8 = Rows(false, 4, [](std::string& row, int y, int x) { row += static_cast<char>(Indices[y][x]); });
    cases.push_back({"bits8", MakeBmp(8, 0, false, rows8)});
    cases.push_back({"bits8_top_down", MakeBmp(8, 0, true, Rows(true, 4, [](std::string& row, int y, int x) {
                                                   row += static_cast<char>(Indices[y][x]);
                                               }))});
    cases.push_back({"bits4", MakeBmp(4, 0, false, Rows(false, 4, [](std::string& row, int y, int x) {
                                          if (x % 2 == 0) row += static_cast<char>(Indices[y][x] << 4);
                                          else row.back() = static_cast<char>(row.back() | Indices[y][x]);
                                      }))});
    cases.push_back({"bits24", MakeBmp(24, 0, false, TrueColourRows(24, false))});
    cases.push_back({"bits24_top_down", MakeBmp(24, 0, true, TrueColourRows(24, true))});
    cases.push_back({"bits32", MakeBmp(32, 0, false, TrueColourRows(32, false))});
    cases.push_back({"bits16", MakeBmp(16, 0, false, TrueColourRows(16, false))});
    cases.push_back({"bits16_bitfields_555", MakeBmp(16, 3, false, TrueColourRows(16, false), {0x7C00, 0x03E0, 0x001F})});
    // RLE8: row 0 (bottom) as a run of 3 and 4 then a literal 0; row 1 as a literal of three.
    std::string rle8;
    rle8 += std::string("\x01\x03\x01\x04\x01\x00\x00\x00", 8);           // bottom row: 3, 4, 0, end of line
    rle8 += std::string("\x00\x03\x00\x01\x02\x00\x00\x00\x00\x01", 10);  // literal 0 1 2 (padded), end of line, end
    cases.push_back({"rle8", MakeBmp(8, 1, false, rle8)});
    // RLE4: bottom row as a literal of 3, 4, 0; top row as a run of alternating 0 and 1, then 2.
    std::string rle4;
    rle4 += std::string("\x00\x03\x34\x00\x00\x00", 6);  // literal nibbles 3 4 0, padded to two bytes, end of line
    rle4 += std::string("\x02\x01\x01\x22\x00\x01", 6);   // run "0 1", run "2", end of bitmap
    cases.push_back({"rle4", MakeBmp(4, 2, false, rle4)});
    return cases;
}

class BmpVariants : public testing::TestWithParam<BmpCase> {};

TEST_P(BmpVariants, DecodeToTheSamePixels) {
    const auto bitmap = DecodePicture(GetParam().file, 1000);
    ASSERT_EQ(bitmap->GetWidth(), 3);
    ASSERT_EQ(bitmap->GetHeight(), 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(bitmap->GetPixel(x, y), Expected[y][x]) << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, BmpVariants, testing::ValuesIn(BmpCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PictureFile, ReadsOneBitBmp) {
    // Top row 0 1 0, bottom row 1 1 0, each row a byte padded to four; palette red, lime.
    const auto bitmap = DecodePicture(MakeBmp(1, 0, false, std::string("\xC0\0\0\0\x40\0\0\0", 8)), 1000);
    const std::uint32_t red = Palette4[0], lime = Palette4[1];
    const std::uint32_t want[2][3] = {{red, lime, red}, {lime, lime, red}};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) EXPECT_EQ(bitmap->GetPixel(x, y), want[y][x]) << x << "," << y;
    }
}

TEST(PictureFile, ReadsPngAndJpeg) {
    const auto dir = test::ProcessTempDir("quillon_picture_test");
    std::filesystem::create_directories(dir);
    std::vector<unsigned char> rgb;
    for (int i = 0; i < 16 * 8; ++i) rgb.insert(rgb.end(), {200, 100, 50});
    const std::string png = (dir / "p.png").string(), jpg = (dir / "p.jpg").string();
    ASSERT_TRUE(stbi_write_png(png.c_str(), 16, 8, 3, rgb.data(), 16 * 3));
    ASSERT_TRUE(stbi_write_jpg(jpg.c_str(), 16, 8, 3, rgb.data(), 95));
    const auto fromPng = LoadPicture(png, 1000);
    EXPECT_EQ(fromPng->GetWidth(), 16);
    EXPECT_EQ(fromPng->GetPixel(5, 5), 0x3264C8u);
    const auto fromJpg = LoadPicture(jpg, 1000);
    EXPECT_EQ(fromJpg->GetHeight(), 8);
    const std::uint32_t c = fromJpg->GetPixel(3, 3);
    EXPECT_NEAR(static_cast<int>(c & 0xFF), 200, 4);
    EXPECT_NEAR(static_cast<int>((c >> 16) & 0xFF), 50, 4);
    std::filesystem::remove_all(dir);
}

// What starts as none of the three kinds is no picture of ours; what starts as one but breaks
// off in its header is a damaged one.
TEST(PictureFile, RefusesWhatIsNoPicture) {
    const std::string bmp24 = MakeBmp(24, 0, false, TrueColourRows(24, false));
    const std::pair<std::string, const char*> cases[] = {
        {"", platmsg::NotAPicture},
        {"hello", platmsg::NotAPicture},
        {"GIF89a", platmsg::NotAPicture},
        {"II*\0", platmsg::NotAPicture},  // TIFF
        {"RIFF\x10\0\0\0WEBPVP8 ", platmsg::NotAPicture},
        {bmp24.substr(0, 30), platmsg::InvalidBitmap},
        {"BM" + std::string(60, '\xFF'), platmsg::InvalidBitmap},
    };
    for (const auto& [bytes, message] : cases) {
        try {
            DecodePicture(bytes, 1000);
            ADD_FAILURE() << "accepted " << bytes.size() << " bytes";
        } catch (const InvalidGraphic& error) {
            EXPECT_STREQ(error.what(), message) << bytes.size() << " bytes";
        }
    }
}

TEST(PictureFile, RefusesTooManyPixelsBeforeDecoding) {
    EXPECT_THROW(DecodePicture(MakeBmp(24, 0, false, TrueColourRows(24, false)), 5), InvalidGraphic);
    EXPECT_THROW(DecodePicture(MakeBmp(8, 1, false, std::string("\x00\x01", 2)), 5), InvalidGraphic);
}

TEST(PictureFile, TruncatedRunLengthDataKeepsWhatItHas) {
    const auto bitmap = DecodePicture(MakeBmp(8, 1, false, std::string("\x02\x03", 2)), 1000);
    EXPECT_EQ(bitmap->GetPixel(0, 1), 0xFFFFFFu);  // index 3, bottom row
    EXPECT_EQ(bitmap->GetPixel(2, 1), Palette4[0]);
    EXPECT_EQ(bitmap->GetPixel(0, 0), Palette4[0]);
}

// A run-length BMP cut off one or two bytes into its colour table: no entry is whole, so every
// pixel is black, whatever the codes say (those two bytes are also where its pixel data starts).
TEST(PictureFile, RunLengthBmpWithoutAWholeColourTableIsBlack) {
    const std::string whole = MakeBmp(8, 1, false, std::string("\x03\x02\x00\x01", 4));
    for (const std::size_t held : {1, 2}) {
        std::string cut = whole.substr(0, 54 + held);
        cut.replace(10, 4, std::string("\x36\0\0\0", 4));  // the pixel data at 54, where the file still has bytes
        const auto bitmap = DecodePicture(cut, 1000);
        ASSERT_EQ(bitmap->GetWidth(), 3);
        ASSERT_EQ(bitmap->GetHeight(), 2);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x) EXPECT_EQ(bitmap->GetPixel(x, y), 0u) << held << " bytes at " << x << "," << y;
        }
    }
}

TEST(PictureFile, RefusesWhatIsNoRegularFileBeforeReadingIt) {
    const auto dir = test::ProcessTempDir("quillon_picture_kinds");
    std::filesystem::create_directories(dir);
    const std::string fifo = (dir / "pipe.bmp").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(PictureFileExists("/nonexistent/picture.bmp"));
    EXPECT_THROW(LoadPicture("/nonexistent/picture.bmp", 1000), FileOpenError);
    // Opening a FIFO without a writer would wait for ever; reading /dev/zero would never end.
    for (const std::string& name : {dir.string(), fifo, std::string("/dev/zero")}) {
        EXPECT_TRUE(PictureFileExists(name)) << name;
        try {
            LoadPicture(name, 1000);
            ADD_FAILURE() << "read " << name;
        } catch (const FileOpenError& error) {
            EXPECT_EQ(error.what(), platmsg::CannotOpenFile(name, platmsg::NotARegularFile));
        }
    }
    std::filesystem::remove_all(dir);
}

// Headers that claim 20000 x 20000 pixels in a few dozen bytes.
std::string BigEndian(std::uint32_t v, int n) {
    std::string b;
    for (int i = n - 1; i >= 0; --i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
    return b;
}

TEST(PictureFile, RefusesAHugeDeclaredSizeFromTheHeaderAlone) {
    std::string bmp = "BM";
    Put32(bmp, 64), Put32(bmp, 0), Put32(bmp, 54), Put32(bmp, 40), Put32(bmp, 20000), Put32(bmp, 20000);
    Put16(bmp, 1), Put16(bmp, 24), Put32(bmp, 0);
    bmp.resize(64, '\0');
    const std::string png = std::string("\x89PNG\r\n\x1A\n", 8) + BigEndian(13, 4) + "IHDR" + BigEndian(20000, 4) +
                            BigEndian(20000, 4) + std::string("\x08\x02\0\0\0", 5) + BigEndian(0, 4);
    const std::string jpeg = std::string("\xFF\xD8\xFF\xC0", 4) + BigEndian(17, 2) + "\x08" + BigEndian(20000, 2) +
                             BigEndian(20000, 2) + std::string("\x03\x01\x11\0\x02\x11\0\x03\x11\0", 10);
    const auto dir = test::ProcessTempDir("quillon_picture_bombs");
    std::filesystem::create_directories(dir);
    for (const auto& [name, bytes] : {std::pair{"bomb.bmp", bmp}, {"bomb.png", png}, {"bomb.jpg", jpeg}}) {
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        try {
            LoadPicture(path, 64'000'000);
            ADD_FAILURE() << "decoded " << name;
        } catch (const InvalidGraphic& error) {
            EXPECT_EQ(error.what(), platmsg::PictureUnreadable(path, platmsg::BitmapTooLarge(20000, 20000))) << name;
        }
    }
    std::filesystem::remove_all(dir);
}

void AppendBytes(void* to, void* data, int size) {
    static_cast<std::string*>(to)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// A PNG header of the size, depth and colour type given, and no pixel data.
std::string PngHeaderOnly(std::uint32_t width, std::uint32_t height, int depth, int colourType) {
    return std::string("\x89PNG\r\n\x1A\n", 8) + BigEndian(13, 4) + "IHDR" + BigEndian(width, 4) + BigEndian(height, 4) +
           static_cast<char>(depth) + static_cast<char>(colourType) + std::string("\0\0\0", 3) + BigEndian(0, 4);
}

// A row is decoded whole, so a side longer than a GIF's is refused from the header, whatever the
// area: a header of a few dozen bytes could otherwise ask for a row of half a gigabyte.
TEST(PictureFile, RefusesASideLongerThanAGifCanShow) {
    std::string rleWide = MakeBmp(8, 1, false, std::string("\xFF\x01\x00\x01", 4));
    rleWide.replace(18, 4, std::string("\x00\x90\xD0\x03", 4));  // 64,000,000 wide
    std::string plainWide = MakeBmp(24, 0, false, TrueColourRows(24, false));
    plainWide.replace(18, 4, std::string("\x71\x11\x01\x00", 4));  // 70,001 wide
    plainWide.resize(plainWide.size() + 70001 * 3 * 2);
    const struct {
        const char* name;
        std::string bytes;
        long long width, height;
    } cases[] = {
        {"16-bit RGBA PNG 64,000,000 wide", PngHeaderOnly(64'000'000, 1, 16, 6), 64'000'000, 1},
        {"grey PNG 64,000,000 high", PngHeaderOnly(1, 64'000'000, 8, 0), 1, 64'000'000},
        {"PNG one past the longest side", PngHeaderOnly(65536, 2, 8, 2), 65536, 2},
        {"run-length BMP 64,000,000 wide", rleWide, 64'000'000, 2},
        {"BMP 70,001 wide", plainWide, 70001, 2},
    };
    for (const auto& c : cases) {
        try {
            DecodePicture(c.bytes, 64'000'000);
            ADD_FAILURE() << "accepted a " << c.name;
        } catch (const InvalidGraphic& error) {
            EXPECT_EQ(error.what(), platmsg::PictureSideTooLong(c.width, c.height, 65535)) << c.name;
        }
    }
    // The longest side itself is taken.
    std::vector<unsigned char> grey(65535, 90);
    std::string longest;
    ASSERT_TRUE(stbi_write_png_to_func(AppendBytes, &longest, 65535, 1, 1, grey.data(), 65535));
    const auto bitmap = DecodePicture(longest, 64'000'000);
    EXPECT_EQ(bitmap->GetWidth(), 65535);
    EXPECT_EQ(bitmap->GetPixel(65534, 0), 0x5A5A5Au);
}

// A progressive JPEG keeps all its coefficients until its last scan, 2 bytes for each sample:
// libjpeg asks for them at the start, from the header alone, and may have only so much.
TEST(PictureFile, RefusesAProgressiveJpegThatNeedsTooMuchMemory) {
    const std::string quantisation = std::string("\xFF\xDB", 2) + BigEndian(67, 2) + '\0' + std::string(64, '\x01');
    const std::string frame = std::string("\xFF\xC2", 2) + BigEndian(17, 2) + "\x08" + BigEndian(16000, 2) + BigEndian(16000, 2) +
                              std::string("\x03\x01\x11\0\x02\x11\0\x03\x11\0", 10);
    const std::string scan = std::string("\xFF\xDA", 2) + BigEndian(12, 2) + std::string("\x03\x01\0\x02\0\x03\0\0\0\0", 10);
    const std::string jpeg = std::string("\xFF\xD8", 2) + quantisation + frame + scan + std::string(64, '\0') + "\xFF\xD9";
    try {
        DecodePicture(jpeg, 300'000'000);
        ADD_FAILURE() << "accepted a JPEG of 16000 x 16000 samples of 3 components";
    } catch (const InvalidGraphic& error) {
        EXPECT_EQ(error.what(), platmsg::PictureNeedsTooMuchMemory(384ull << 20));
    }
}

// Each scan of a progressive JPEG is decoded over the whole picture: a file that repeats its last
// scan is refused at the first scan past the limit, counted as the file's start-of-scan markers.
TEST(PictureFile, RefusesAJpegOfTooManyScans) {
    if (!std::filesystem::exists("/usr/bin/convert")) GTEST_SKIP() << "ImageMagick is not installed";
    const auto dir = test::ProcessTempDir("quillon_picture_scans");
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "progressive.jpg").string();
    ASSERT_EQ(std::system(("/usr/bin/convert -size 64x48 gradient:red-blue -interlace JPEG " + path).c_str()), 0);
    std::ifstream in(path, std::ios::binary);
    const std::string jpeg{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    int scans = 0;
    for (std::size_t at = jpeg.find("\xFF\xDA"); at != std::string::npos; at = jpeg.find("\xFF\xDA", at + 2)) ++scans;
    ASSERT_GT(scans, 1) << "not a progressive JPEG";
    const std::size_t last = jpeg.rfind("\xFF\xDA"), end = jpeg.rfind("\xFF\xD9");
    const auto withScans = [&](int total) {
        std::string bytes = jpeg.substr(0, end);
        for (int i = scans; i < total; ++i) bytes += jpeg.substr(last, end - last);
        return bytes + "\xFF\xD9";
    };
    EXPECT_EQ(DecodePicture(withScans(256), 10000)->GetWidth(), 64);
    for (const int total : {257, 5000}) {
        try {
            DecodePicture(withScans(total), 10000);
            ADD_FAILURE() << "accepted " << total << " scans";
        } catch (const InvalidGraphic& error) {
            EXPECT_EQ(error.what(), platmsg::JpegTooManyScans(256)) << total;
        }
    }
    std::filesystem::remove_all(dir);
}

TEST(PictureFile, ATruncatedBmpIsNotValid) {
    for (const int bits : {1, 8, 24, 32}) {
        const std::string pixels = bits == 1    ? std::string("\xC0\0\0\0\x40\0\0\0", 8)
                                   : bits == 8 ? std::string(8, '\x01')
                                               : TrueColourRows(bits, false);
        const std::string whole = MakeBmp(bits, 0, false, pixels);
        // The last row's padding may be missing; any byte of pixels less is damage.
        const std::size_t lastRowBytes = bits == 1 ? 1 : bits == 8 ? 3 : static_cast<std::size_t>(3 * bits / 8);
        const std::size_t needed = whole.size() - pixels.size() / 2 + lastRowBytes;
        EXPECT_EQ(DecodePicture(whole.substr(0, needed), 1000)->GetWidth(), 3) << bits;
        for (std::size_t size = 54; size < needed; ++size) {
            try {
                DecodePicture(whole.substr(0, size), 1000);
                ADD_FAILURE() << bits << " bits, " << size << " bytes accepted";
            } catch (const InvalidGraphic& error) {
                EXPECT_STREQ(error.what(), platmsg::InvalidBitmap);
            }
        }
    }
}

std::string Changed(std::string bytes, std::size_t at, char value) {
    bytes.at(at) = value;
    return bytes;
}

// PNG and JPEG files that their decoders refuse, each in a way of its own: the file ends in the
// headers, the frame has a depth or a component count the decoder does not take, a table or a
// checksum is damaged. Run under the leak checker, this also shows that a refusal leaves nothing
// of the decoder behind.
TEST(PictureFile, RefusesADamagedPngOrJpeg) {
    std::vector<unsigned char> rgb;
    for (int i = 0; i < 16 * 8; ++i) rgb.insert(rgb.end(), {200, 100, 50});
    std::string jpeg, png;
    ASSERT_TRUE(stbi_write_jpg_to_func(AppendBytes, &jpeg, 16, 8, 3, rgb.data(), 90));
    ASSERT_TRUE(stbi_write_png_to_func(AppendBytes, &png, 16, 8, 3, rgb.data(), 16 * 3));
    ASSERT_EQ(DecodePicture(jpeg, 1000)->GetWidth(), 16);
    ASSERT_EQ(DecodePicture(png, 1000)->GetWidth(), 16);
    const std::size_t frame = jpeg.find("\xFF\xC0"), scan = jpeg.find("\xFF\xDA"), huffman = jpeg.find("\xFF\xC4");
    const std::size_t pixels = png.find("IDAT");
    ASSERT_TRUE(frame != std::string::npos && scan != std::string::npos && huffman != std::string::npos);
    ASSERT_NE(pixels, std::string::npos);
    const std::pair<const char*, std::string> cases[] = {
        {"JPEG ending before its scan", jpeg.substr(0, scan)},
        {"JPEG of twelve-bit samples", Changed(jpeg, frame + 4, 12)},
        {"JPEG of two components", Changed(jpeg, frame + 9, 2)},
        {"JPEG with a Huffman table of no class", Changed(jpeg, huffman + 4, 0x7F)},
        {"PNG ending before its pixels", png.substr(0, pixels)},
        {"PNG whose header fails its checksum", Changed(png, 29, '\x55')},
        {"PNG whose pixels fail their checksum", Changed(png, pixels + 6, '\x55')},
    };
    for (const auto& [name, bytes] : cases) {
        // The decoder's own reason, after the kind of picture.
        const std::string damaged = platmsg::DamagedPicture(std::string(name).substr(0, 4) == "JPEG" ? "JPEG " : "PNG ");
        try {
            DecodePicture(bytes, 1000);
            ADD_FAILURE() << "accepted a " << name;
        } catch (const InvalidGraphic& error) {
            const std::string message = error.what();
            EXPECT_EQ(message.substr(0, damaged.size()), damaged) << name;
            EXPECT_GT(message.size(), damaged.size() + 5) << name << ": no reason";
        }
    }
}

bool Near(std::uint32_t a, std::uint32_t b) {
    for (int shift = 0; shift <= 16; shift += 8) {
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 24) return false;
    }
    return true;
}

// An APP1 segment of EXIF data whose first IFD holds only the orientation tag (type SHORT).
std::string ExifSegment(int orientation, bool bigEndian) {
    const auto put = [bigEndian](std::string& b, std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) b += static_cast<char>((v >> (8 * (bigEndian ? n - 1 - i : i))) & 0xFF);
    };
    std::string tiff = bigEndian ? "MM" : "II";
    put(tiff, 42, 2), put(tiff, 8, 4);                                     // magic, first IFD at 8
    put(tiff, 1, 2);                                                       // one entry
    put(tiff, 0x0112, 2), put(tiff, 3, 2), put(tiff, 1, 4), put(tiff, static_cast<std::uint32_t>(orientation), 2);
    put(tiff, 0, 2), put(tiff, 0, 4);                                      // value padding, no next IFD
    const std::string payload = std::string("Exif\0\0", 6) + tiff;
    return std::string("\xFF\xE1", 2) + BigEndian(static_cast<std::uint32_t>(payload.size() + 2), 2) + payload;
}

TEST(PictureFile, AppliesAJpegsExifOrientation) {
    if (!std::filesystem::exists("/usr/bin/convert")) GTEST_SKIP() << "ImageMagick is not installed";
    // A 32 x 16 picture of four blocks (red, lime / blue, white); ImageMagick shows each oriented
    // copy upright for comparison.
    const auto dir = test::ProcessTempDir("quillon_picture_orientation");
    std::filesystem::create_directories(dir);
    const std::string plain = (dir / "blocks.jpg").string();
    const std::string make = "/usr/bin/convert -size 32x16 xc:red -fill lime -draw 'rectangle 16,0 31,7' -fill blue "
                             "-draw 'rectangle 0,8 15,15' -fill white -draw 'rectangle 16,8 31,15' -quality 100 " + plain;
    ASSERT_EQ(std::system(make.c_str()), 0);
    std::ifstream in(plain, std::ios::binary);
    const std::string jpeg{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    for (int orientation = 1; orientation <= 8; ++orientation) {
        const std::string tagged = (dir / ("o" + std::to_string(orientation) + ".jpg")).string();
        const std::string upright = (dir / ("o" + std::to_string(orientation) + ".ppm")).string();
        std::ofstream(tagged, std::ios::binary) << jpeg.substr(0, 2) + ExifSegment(orientation, orientation % 2 == 1) +
                                                       jpeg.substr(2);
        const std::string show = "/usr/bin/convert " + tagged + " -auto-orient " + upright;
        ASSERT_EQ(std::system(show.c_str()), 0);
        int width = 0, height = 0;
        const std::vector<std::uint32_t> expected = ReadPpm(upright, width, height);
        const auto bitmap = LoadPicture(tagged, 1000);
        ASSERT_EQ(bitmap->GetWidth(), width) << orientation;
        ASSERT_EQ(bitmap->GetHeight(), height) << orientation;
        // Block centres only: JPEG blurs the edges between blocks.
        for (int y = 4; y < height; y += 8) {
            for (int x = 4; x < width; x += 8) {
                EXPECT_TRUE(Near(bitmap->GetPixel(x, y), expected[static_cast<std::size_t>(y * width + x)]))
                    << "orientation " << orientation << " at " << x << "," << y;
            }
        }
    }
    std::filesystem::remove_all(dir);
}

TEST(PictureFile, APngWithAlphaIsLaidOverTheMatteAsImageMagickFlattensIt) {
    if (!std::filesystem::exists("/usr/bin/convert")) GTEST_SKIP() << "ImageMagick is not installed";
    const auto dir = test::ProcessTempDir("quillon_picture_alpha");
    std::filesystem::create_directories(dir);
    // One row of red, green, blue, alpha quadruples: clear, faint, half, nearly and fully opaque,
    // in colours whose channels differ from every matte's.
    const unsigned char rgba[] = {200, 10, 30, 0,   200, 10, 30, 1,   10, 250, 90, 64, 90, 20, 240, 128,
                                  255, 255, 0, 191, 33, 66, 99, 254, 12, 200, 150, 255};
    const int width = static_cast<int>(sizeof rgba / 4);
    std::ofstream(dir / "row.rgba", std::ios::binary).write(reinterpret_cast<const char*>(rgba), sizeof rgba);
    const std::string png = (dir / "row.png").string();
    const std::string make = "/usr/bin/convert -size " + std::to_string(width) + "x1 -depth 8 rgba:" +
                             (dir / "row.rgba").string() + " PNG32:" + png;
    ASSERT_EQ(std::system(make.c_str()), 0);

    for (const char* matte : {"#0000FF", "#FFFFFF", "#000000", "#7F3A10"}) {
        const std::string flat = (dir / "flat.ppm").string();
        const std::string flatten = "/usr/bin/convert " + png + " -background '" + matte + "' -flatten -depth 8 " + flat;
        ASSERT_EQ(std::system(flatten.c_str()), 0);
        int w = 0, h = 0;
        const std::vector<std::uint32_t> expected = ReadPpm(flat, w, h);
        ASSERT_EQ(w, width);
        const std::uint32_t colour = static_cast<std::uint32_t>(std::stoul(matte + 1, nullptr, 16));
        const std::uint32_t matteValue = (colour >> 16) | (colour & 0xFF00) | ((colour & 0xFF) << 16);
        const auto bitmap = LoadPicture(png, 1000, matteValue);
        // ImageMagick blends in 16 bits and may land one step below the nearest 8-bit value;
        // clear and opaque pixels must match exactly.
        for (int x = 0; x < width; ++x) {
            const std::uint32_t got = bitmap->GetPixel(x, 0), want = expected[static_cast<std::size_t>(x)];
            const bool exact = rgba[4 * x + 3] == 0 || rgba[4 * x + 3] == 255;
            for (int shift = 0; shift <= 16; shift += 8) {
                const int difference = static_cast<int>((got >> shift) & 0xFF) - static_cast<int>((want >> shift) & 0xFF);
                EXPECT_LE(std::abs(difference), exact ? 0 : 1) << matte << " at " << x << ", channel " << shift / 8;
            }
        }
    }
    std::filesystem::remove_all(dir);
}

// Decoding straight to sampled pixels gives the pixels ImageMagick's full decode has at those
// places: exactly for PNG (plain and interlaced) and BMP; for a JPEG, which the decoder reduces
// (here 8 to 1) when few pixels are wanted, within the difference of an 8 x 8 block's average on
// a gentle gradient. The samples run backwards and repeat, as stretching and mirroring make them.
TEST(PictureFile, DecodesStraightToTheSampledPixels) {
    if (!std::filesystem::exists("/usr/bin/convert")) GTEST_SKIP() << "ImageMagick is not installed";
    const auto dir = test::ProcessTempDir("quillon_picture_sampled");
    std::filesystem::create_directories(dir);
    struct Case {
        const char* name;
        const char* options;  // how ImageMagick writes the picture (a YCCK one's raw ink)
        const char* suffix;
        int tolerance;
        bool turned = false;  // tagged to be shown a quarter turned clockwise
        bool ycck = false;    // written by libjpeg from ImageMagick's ink
    };
    const Case cases[] = {
        {"png", "-depth 8", "png", 0},
        {"interlaced_png", "-depth 8 -interlace PNG", "png", 0},
        {"bmp", "-depth 8", "bmp", 0},
        {"jpeg_reduced", "-quality 95", "jpg", 10},
        {"jpeg_turned_6", "-quality 95", "jpg", 10, true},
        {"cmyk_jpeg_reduced", "-colorspace CMYK -quality 95", "jpg", 10},
        {"cmyk_jpeg_turned_6", "-colorspace CMYK -quality 95", "jpg", 10, true},
        {"ycck_jpeg_reduced", "-colorspace CMYK -depth 8", "jpg", 10, false, true},
    };
    for (const Case& c : cases) {
        const std::string picture = (dir / (std::string(c.name) + "." + c.suffix)).string();
        const std::string shown = (dir / (std::string(c.name) + ".ppm")).string();
        // 320 x 200: a slow gradient both ways, with a few sharp details for PNG and BMP.
        const std::string make = "/usr/bin/convert -size 320x200 gradient:'#204080'-'#C0A060' " +
                                 std::string(c.tolerance == 0 ? "-fill '#FF0000' -draw 'point 7,3' -draw 'point 300,190' " : "") +
                                 c.options + " " + (c.ycck ? "cmyk:" : "") + picture;
        ASSERT_EQ(std::system(make.c_str()), 0) << c.name;
        if (c.ycck) {  // the raw ink becomes the picture
            std::ifstream in(picture, std::ios::binary);
            const std::vector<std::uint8_t> ink{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            test::WriteInkJpeg(picture, 320, 200, ink, test::InkCoding::Ycck, true);
        }
        if (c.turned) {
            std::ifstream in(picture, std::ios::binary);
            const std::string jpeg{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            std::ofstream(picture, std::ios::binary) << jpeg.substr(0, 2) + ExifSegment(6, false) + jpeg.substr(2);
        }
        ASSERT_EQ(std::system(("/usr/bin/convert " + picture + " -auto-orient -depth 8 " + shown).c_str()), 0);
        int width = 0, height = 0;
        const std::vector<std::uint32_t> expected = ReadPpm(shown, width, height);
        ASSERT_EQ(width, c.turned ? 200 : 320) << c.name << ": shown upright";

        PictureSamples samples;
        const auto bitmap = LoadPictureSampled(picture, 1'000'000, 0, [&](int w, int h) {
            EXPECT_EQ(w, width) << c.name;
            EXPECT_EQ(h, height) << c.name;
            for (int x = w - 1; x >= 0; x -= 7) samples.columns.push_back(x);
            samples.columns.push_back(7);
            samples.columns.push_back(7);
            for (int y = 0; y < h; y += 6) samples.rows.push_back(y);
            samples.rows.push_back(3);
            return samples;
        });
        ASSERT_EQ(bitmap->GetWidth(), static_cast<int>(samples.columns.size())) << c.name;
        ASSERT_EQ(bitmap->GetHeight(), static_cast<int>(samples.rows.size())) << c.name;
        int worst = 0;
        for (std::size_t j = 0; j < samples.rows.size(); ++j) {
            for (std::size_t i = 0; i < samples.columns.size(); ++i) {
                const std::uint32_t got = bitmap->GetPixel(static_cast<int>(i), static_cast<int>(j));
                const std::uint32_t want =
                    expected[static_cast<std::size_t>(samples.rows[j]) * static_cast<std::size_t>(width) +
                             static_cast<std::size_t>(samples.columns[i])];
                for (int shift = 0; shift <= 16; shift += 8)
                    worst = std::max(worst, std::abs(static_cast<int>((got >> shift) & 0xFF) -
                                                     static_cast<int>((want >> shift) & 0xFF)));
            }
        }
        EXPECT_LE(worst, c.tolerance) << c.name;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace quillon
