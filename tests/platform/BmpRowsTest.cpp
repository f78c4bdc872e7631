// BMP pictures read row by row, as backgrounds are: every way of storing the rows gives, at every
// sampled place, the pixel ImageMagick reads from the same file; so does the bitmap reader, which
// shares the reading of a row.

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Errors.h"
#include "platform/core/Stream.h"
#include "platform/image/Bitmap.h"
#include "platform/image/ImageMessages.h"
#include "platform/image/PictureFile.h"
#include "tests/support/Paths.h"
#include "tests/support/Ppm.h"

namespace quillon {
namespace {

// Odd sizes, so that every depth pads its rows.
constexpr int Width = 29, Height = 11;

void Put(std::string& bytes, std::uint32_t value, int n) {
    for (int i = 0; i < n; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Indices in runs of about three, different on every row.
unsigned IndexAt(int x, int y, unsigned colours) { return static_cast<unsigned>(x / 3 + 2 * y + (x * y) % 5) % colours; }

// Red, green and blue of a table entry and of a true-colour pixel.
std::array<unsigned, 3> EntryColour(unsigned i) { return {(i * 53 + 17) & 255, (i * 101 + 3) & 255, (i * 197 + 91) & 255}; }
std::array<unsigned, 3> PixelColour(int x, int y) {
    return {static_cast<unsigned>(x * 37 + y * 11) & 255, static_cast<unsigned>(x * 5 + y * 71 + 40) & 255,
            static_cast<unsigned>(x * y * 13 + 7) & 255};
}

struct Kind {
    const char* name;
    int bits;
    std::uint32_t compression;  // 0 none, 1 RLE8, 2 RLE4, 3 bit fields
    bool topDown;
    unsigned colours;                  // entries of the colour table
    std::vector<std::uint32_t> masks;  // red, green, blue, for bit fields
    bool core;                         // the old 12-byte header
};

// The colour's channels packed into the masks, each cut to the mask's width (at most 8 bits).
std::uint32_t Packed(const std::array<unsigned, 3>& colour, const std::vector<std::uint32_t>& masks) {
    std::uint32_t raw = 0;
    for (int c = 0; c < 3; ++c)
        raw |= (colour[c] >> (8 - std::popcount(masks[c]))) << std::countr_zero(masks[c]);
    return raw;
}

// Shown row y as stored, padded to four bytes.
std::string PlainRow(const Kind& kind, int y) {
    std::string row;
    if (kind.bits <= 8) {
        unsigned byte = 0, filled = 0;
        for (int x = 0; x < Width; ++x) {
            byte = (byte << kind.bits) | IndexAt(x, y, kind.colours);
            filled += static_cast<unsigned>(kind.bits);
            if (filled == 8) row += static_cast<char>(byte), byte = 0, filled = 0;
        }
        if (filled > 0) row += static_cast<char>(byte << (8 - filled));
    } else {
        for (int x = 0; x < Width; ++x) {
            const std::array<unsigned, 3> c = PixelColour(x, y);
            if (kind.bits == 24) Put(row, c[2] | (c[1] << 8) | (c[0] << 16), 3);
            else if (kind.bits == 32 && kind.masks.empty()) Put(row, c[2] | (c[1] << 8) | (c[0] << 16), 4);
            else if (kind.bits == 16 && kind.masks.empty()) Put(row, Packed(c, {0x7C00, 0x03E0, 0x001F}), 2);
            else Put(row, Packed(c, kind.masks), kind.bits / 8);
        }
    }
    row.resize((row.size() + 3) / 4 * 4, '\0');
    return row;
}

// Codes for pixels x0 to x1 - 1 of shown row y: a literal of up to five, then runs.
std::string RleCodes(const Kind& kind, int y, int x0, int x1) {
    const bool fourBit = kind.compression == 2;
    const auto index = [&](int x) { return IndexAt(x, y, kind.colours); };
    std::string codes;
    int x = x0;
    if (x1 - x0 >= 3) {
        const int n = std::min(5, x1 - x0);
        codes += '\0', codes += static_cast<char>(n);
        std::string literal;
        for (int k = 0; k < n; ++k) {
            if (!fourBit) literal += static_cast<char>(index(x + k));
            else if (k % 2 == 0) literal += static_cast<char>(index(x + k) << 4);
            else literal.back() = static_cast<char>(literal.back() | index(x + k));
        }
        if (literal.size() % 2 == 1) literal += '\0';
        codes += literal;
        x += n;
    }
    while (x < x1) {
        int n = 1;
        while (x + n < x1 && n < 255 && index(x + n) == index(x)) ++n;
        codes += static_cast<char>(n), codes += static_cast<char>(fourBit ? index(x) * 17 : index(x));
        x += n;
    }
    return codes;
}

// The stored lines, bottom first; line 2 ends early and line 4 moves up into line 5 partway,
// so that some pixels are reached by no code.
std::string RlePixels(const Kind& kind) {
    std::string data;
    const std::string endOfLine("\0\0", 2);
    for (int line = 0; line < Height; ++line) {
        const int y = Height - 1 - line;
        if (line == 2) {
            data += RleCodes(kind, y, 0, Width / 2) + endOfLine;
        } else if (line == 4) {
            data += RleCodes(kind, y, 0, 6) + std::string("\0\x02\x03\x01", 4);  // 3 right, 1 up
        } else if (line == 5) {
            data += RleCodes(kind, y, 9, Width) + endOfLine;
        } else {
            data += RleCodes(kind, y, 0, Width) + endOfLine;
        }
    }
    return data + std::string("\0\x01", 2);
}

std::string MakeBmp(const Kind& kind) {
    std::string pixels;
    if (kind.compression == 1 || kind.compression == 2) {
        pixels = RlePixels(kind);
    } else {
        for (int i = 0; i < Height; ++i) pixels += PlainRow(kind, kind.topDown ? i : Height - 1 - i);
    }
    std::string info;
    if (kind.core) {
        Put(info, 12, 4), Put(info, Width, 2), Put(info, Height, 2), Put(info, 1, 2), Put(info, static_cast<std::uint32_t>(kind.bits), 2);
    } else {
        Put(info, 40, 4), Put(info, Width, 4), Put(info, static_cast<std::uint32_t>(kind.topDown ? -Height : Height), 4);
        Put(info, 1, 2), Put(info, static_cast<std::uint32_t>(kind.bits), 2), Put(info, kind.compression, 4);
        Put(info, static_cast<std::uint32_t>(pixels.size()), 4), Put(info, 2835, 4), Put(info, 2835, 4);
        Put(info, kind.colours, 4), Put(info, 0, 4);
        for (const std::uint32_t mask : kind.masks) Put(info, mask, 4);
    }
    for (unsigned i = 0; i < kind.colours; ++i) {
        const std::array<unsigned, 3> c = EntryColour(i);
        Put(info, c[2] | (c[1] << 8) | (c[0] << 16), kind.core ? 3 : 4);
    }
    std::string file = "BM";
    Put(file, static_cast<std::uint32_t>(14 + info.size() + pixels.size()), 4);
    Put(file, 0, 4);
    Put(file, static_cast<std::uint32_t>(14 + info.size()), 4);
    return file + info + pixels;
}

std::vector<Kind> Kinds() {
    return {
        {"bits1", 1, 0, false, 2, {}, false},
        {"bits4", 4, 0, false, 16, {}, false},
        {"bits4_top_down", 4, 0, true, 16, {}, false},
        {"bits8", 8, 0, false, 20, {}, false},
        {"bits8_top_down", 8, 0, true, 20, {}, false},
        {"bits16", 16, 0, false, 0, {}, false},
        {"bits16_565", 16, 3, false, 0, {0xF800, 0x07E0, 0x001F}, false},
        {"bits16_444", 16, 3, true, 0, {0x0F00, 0x00F0, 0x000F}, false},
        {"bits24", 24, 0, false, 0, {}, false},
        {"bits24_top_down", 24, 0, true, 0, {}, false},
        {"bits32", 32, 0, false, 0, {}, false},
        {"bits32_bgr_masks", 32, 3, false, 0, {0x000000FF, 0x0000FF00, 0x00FF0000}, false},
        {"core_bits8", 8, 0, false, 256, {}, true},
        {"core_bits24", 24, 0, false, 0, {}, true},
        {"rle8", 8, 1, false, 20, {}, false},
        {"rle4", 4, 2, false, 16, {}, false},
    };
}

void PrintTo(const Kind& kind, std::ostream* out) { *out << kind.name; }

// A folder of this test's own, removed also when an assertion ends the test early.
struct OwnFolder {
    explicit OwnFolder(const std::string& prefix) : path(test::ProcessTempDir(prefix)) {
        std::filesystem::create_directories(path);
    }
    ~OwnFolder() { std::filesystem::remove_all(path); }
    OwnFolder(const OwnFolder&) = delete;
    OwnFolder& operator=(const OwnFolder&) = delete;
    std::filesystem::path path;
};

class BmpRows : public testing::TestWithParam<Kind> {};

// Whole, from memory and from a file, and stretched as a background is: columns backwards and
// repeated, rows out of order, repeated and skipped, so that a bottom-up file is read against
// its order.
TEST_P(BmpRows, GiveThePixelsImageMagickReads) {
    if (!std::filesystem::exists("/usr/bin/convert")) GTEST_SKIP() << "ImageMagick is not installed";
    const Kind& kind = GetParam();
    const OwnFolder folder("quillon_bmp_rows");
    const std::filesystem::path& dir = folder.path;
    const std::string bmp = (dir / (std::string(kind.name) + ".bmp")).string();
    const std::string ppm = (dir / (std::string(kind.name) + ".ppm")).string();
    const std::string bytes = MakeBmp(kind);
    std::ofstream(bmp, std::ios::binary) << bytes;
    ASSERT_EQ(std::system(("/usr/bin/convert " + bmp + " -depth 8 " + ppm).c_str()), 0);
    int width = 0, height = 0;
    std::vector<std::uint32_t> expected = test::ReadPpm(ppm, width, height);
    ASSERT_EQ(width, Width);
    ASSERT_EQ(height, Height);
    if (kind.masks == std::vector<std::uint32_t>{0x0F00, 0x00F0, 0x000F}) {
        // ImageMagick widens a 4-bit channel by a shift (15 reads as 240); by hand, to the full
        // range: 15 is 255, each step 17.
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x) {
                const std::array<unsigned, 3> c = PixelColour(x, y);
                expected[static_cast<std::size_t>(y * Width + x)] = (c[0] >> 4) * 17 | ((c[1] >> 4) * 17) << 8 | ((c[2] >> 4) * 17) << 16;
            }
        }
    }
    const auto want = [&](int x, int y) { return expected[static_cast<std::size_t>(y * Width + x)]; };

    std::vector<std::unique_ptr<Bitmap>> wholes;
    wholes.push_back(LoadPicture(bmp, 1000));
    wholes.push_back(DecodePicture(bytes, 1000));
    if (kind.compression != 1 && kind.compression != 2) {  // the bitmap reader shares the row format
        MemoryStream stream(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        wholes.push_back(std::make_unique<Bitmap>());
        wholes.back()->LoadFromStream(stream);
    }
    const char* const readers[] = {"from a file", "from memory", "by the bitmap reader"};
    for (std::size_t r = 0; r < wholes.size(); ++r) {
        ASSERT_EQ(wholes[r]->GetWidth(), Width) << readers[r];
        ASSERT_EQ(wholes[r]->GetHeight(), Height) << readers[r];
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x)
                ASSERT_EQ(wholes[r]->GetPixel(x, y), want(x, y)) << readers[r] << " at " << x << "," << y;
        }
    }

    PictureSamples samples;
    for (int x = Width - 1; x >= 0; x -= 3) samples.columns.push_back(x);
    samples.columns.insert(samples.columns.end(), {0, 0, 14});
    samples.rows = {Height - 1, 0, 5, 5, 2, 9, 6};
    const auto stretched = LoadPictureSampled(bmp, 1000, 0, [&](int, int) { return samples; });
    for (std::size_t j = 0; j < samples.rows.size(); ++j) {
        for (std::size_t i = 0; i < samples.columns.size(); ++i) {
            EXPECT_EQ(stretched->GetPixel(static_cast<int>(i), static_cast<int>(j)), want(samples.columns[i], samples.rows[j]))
                << "sample " << i << "," << j;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, BmpRows, testing::ValuesIn(Kinds()), [](const auto& info) { return std::string(info.param.name); });

// The bytes of a file with one little-endian field of n bytes at offset replaced.
std::string WithField(std::string bytes, std::size_t offset, std::uint32_t value, int n) {
    std::string field;
    Put(field, value, n);
    return bytes.replace(offset, static_cast<std::size_t>(n), field);
}

// Each kind of file that no BMP reader takes is refused the same way from memory and from a file.
TEST(BmpRowsRefused, WhatNoReaderTakes) {
    const Kind bits8{"bits8", 8, 0, false, 20, {}, false}, bits24{"bits24", 24, 0, false, 0, {}, false};
    const Kind bits32{"bits32", 32, 0, false, 0, {}, false}, rle8{"rle8", 8, 1, false, 20, {}, false};
    const std::string plain8 = MakeBmp(bits8), plain24 = MakeBmp(bits24), plain32 = MakeBmp(bits32), runs = MakeBmp(rle8);
    constexpr std::size_t PixelOffsetAt = 10, HeightAt = 22, BitCountAt = 28, CompressionAt = 30, ColoursAt = 46;
    const std::pair<const char*, std::string> cases[] = {
        {"alpha bit fields", WithField(plain32, CompressionAt, 6, 4)},
        {"bit fields of indices", WithField(plain8, CompressionAt, 3, 4)},
        {"bit fields of 24 bits", WithField(plain24, CompressionAt, 3, 4)},
        {"an unknown compression", WithField(plain24, CompressionAt, 4, 4)},
        {"2 bits per pixel", WithField(plain8, BitCountAt, 2, 2)},
        {"257 colours", WithField(plain8, ColoursAt, 257, 4)},
        {"run-length codes of 4 bits in 8-bit pixels", WithField(runs, BitCountAt, 4, 2)},
        {"run-length codes stored top-down", WithField(runs, HeightAt, static_cast<std::uint32_t>(-Height), 4)},
        {"run-length codes past the end", WithField(runs, PixelOffsetAt, static_cast<std::uint32_t>(runs.size() + 1), 4)},
        {"pixels past the end", WithField(plain24, PixelOffsetAt, static_cast<std::uint32_t>(plain24.size() - 100), 4)},
        {"the last row one byte short", plain24.substr(0, plain24.size() - 2)},
    };
    const OwnFolder folder("quillon_bmp_refused");
    const std::filesystem::path& dir = folder.path;
    const std::string path = (dir / "refused.bmp").string();
    for (const auto& [name, bytes] : cases) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        for (const bool fromFile : {false, true}) {
            try {
                if (fromFile) LoadPicture(path, 1000);
                else DecodePicture(bytes, 1000);
                ADD_FAILURE() << name << (fromFile ? " from a file" : " from memory") << " accepted";
            } catch (const InvalidGraphic& error) {
                // Read from a file, the message names it.
                EXPECT_EQ(error.what(), fromFile ? platmsg::PictureUnreadable(path, platmsg::InvalidBitmap)
                                                 : std::string(platmsg::InvalidBitmap))
                    << name;
            }
        }
    }
    // Only the padding of the last row may be missing (here 1 of the 88 bytes of a row).
    std::ofstream(path, std::ios::binary | std::ios::trunc) << plain24.substr(0, plain24.size() - 1);
    EXPECT_EQ(LoadPicture(path, 1000)->GetWidth(), Width);
}

}  // namespace
}  // namespace quillon
