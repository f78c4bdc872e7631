// Merging a table's colours: worked by hand with Ward's cost, n_a n_b / (n_a + n_b) times the
// squared distance. Black x100 and grey 10 x1 cost 100/101 x 300 = 297; white x50 and grey 250 x1
// cost 50/51 x 75 = 73.5: the two light ones merge first, into (250 + 50 x 255) / 51 = 254.9.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "gif/GIFExtension.h"
#include "gif/GIFImage.h"
#include "gif/GIFSubImage.h"
#include "gif/MergeColours.h"

namespace quillon {
namespace {

constexpr TColor Grey(int level) { return static_cast<TColor>(level * 0x010101); }

// One frame width pixels wide, its pixels the entries given row after row, with a table of its
// own of the colours.
TGIFSubImage& OneFrameImage(TGIFImage& image, const std::vector<TColor>& colours, int width, const std::vector<int>& entryAt) {
    auto owned = std::make_unique<TGIFSubImage>(&image);
    TGIFSubImage& frame = *owned;
    image.AddFrame(std::move(owned));
    for (const TColor c : colours) frame.LocalColorMap.Append(c);
    const auto w = static_cast<std::size_t>(width);
    frame.SetBounds(0, 0, static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(entryAt.size() / w));
    for (std::size_t p = 0; p < entryAt.size(); ++p)
        frame.RowPointer(static_cast<int>(p / w))[p % w] = static_cast<std::uint8_t>(entryAt[p]);
    return frame;
}

std::vector<TColor> TableOf(TGIFSubImage& frame) {
    std::vector<TColor> table;
    for (int i = 0; i < frame.LocalColorMap.ColorCount(); ++i) table.push_back(frame.LocalColorMap.ColorAt(i));
    return table;
}

// Each pixel's new entry is the one its old entry goes to.
void ExpectPixelsFollow(TGIFSubImage& frame, const std::vector<int>& entryAt, const std::vector<int>& pixelOf) {
    const int width = frame.Width();
    for (std::size_t p = 0; p < entryAt.size(); ++p)
        ASSERT_EQ(frame.PixelAt(static_cast<int>(p) % width, static_cast<int>(p) / width), pixelOf[static_cast<std::size_t>(entryAt[p])])
            << "pixel " << p;
}

struct MergeCase {
    const char* name;
    int count;
    std::vector<PaletteEntry> exact;
    int transparentIndex;  // -1: none
    std::vector<TColor> table;
    std::vector<int> pixelOf;  // the new index of each old entry's pixels
};

class MergeColoursCases : public testing::TestWithParam<MergeCase> {};

TEST_P(MergeColoursCases, MergesTheCheapestPairsFirst) {
    const MergeCase& c = GetParam();
    TGIFImage image;
    const std::vector<int> counts{100, 1, 50, 1, 0};  // the last entry is unused
    std::vector<int> entryAt;
    for (std::size_t i = 0; i < counts.size(); ++i) entryAt.insert(entryAt.end(), static_cast<std::size_t>(counts[i]), static_cast<int>(i));
    TGIFSubImage& frame = OneFrameImage(image, {Grey(0), Grey(10), Grey(255), Grey(250), Grey(128)}, 152, entryAt);
    if (c.transparentIndex >= 0) {
        auto control = std::make_unique<TGIFGraphicControlExtension>(frame);
        control->SetTransparentFlag(true);
        control->SetTransparentIndex(c.transparentIndex);
        frame.ExtensionList.Add(std::move(control));
    }

    EXPECT_TRUE(MergeColours(image, c.count, c.exact));
    EXPECT_EQ(TableOf(frame), c.table);
    ExpectPixelsFollow(frame, entryAt, c.pixelOf);
    if (c.transparentIndex >= 0) {
        EXPECT_EQ(frame.ControlExtension->TransparentIndex(), c.pixelOf[static_cast<std::size_t>(c.transparentIndex)]);
    }
    EXPECT_FALSE(MergeColours(image, c.count, c.exact));
}

INSTANTIATE_TEST_SUITE_P(
    Table, MergeColoursCases,
    testing::Values(MergeCase{"both_pairs", 2, {}, -1, {Grey(0), Grey(255)}, {0, 0, 1, 1, 0}},
                    // The exact grey 10 keeps its colour and takes black's pixels.
                    MergeCase{"exact_colour_stays", 2, {PaletteEntry{10, 10, 10, 0}}, -1, {Grey(10), Grey(255)}, {0, 0, 1, 1, 0}},
                    // Two exact colours never merge: after the light pair, grey 10 x1 takes the light
                    // ones (51/52 x 180075) rather than black them (100 x 51/151 x 195075).
                    MergeCase{"two_exact_stay_apart", 2, {PaletteEntry{0, 0, 0, 0}, PaletteEntry{10, 10, 10, 0}}, -1,
                              {Grey(0), Grey(10)}, {0, 1, 1, 1, 0}},
                    // A transparent index never merges, however cheap: black and the light ones
                    // merge instead, into 51 x 255 / 151 = 86.1.
                    MergeCase{"transparent_stays", 2, {}, 1, {Grey(86), Grey(10)}, {0, 1, 0, 0, 0}},
                    MergeCase{"one_pair", 3, {}, -1, {Grey(0), Grey(10), Grey(255)}, {0, 1, 2, 2, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Ten pixels each of greys 0 and 20 and of 100 and a lighter grey, in two layouts. Ward's cost of
// 0 and 20 is 10 x 10 / 20 x 3 x 20^2 = 6000, of 100 and 108 5 x 3 x 8^2 = 960, of 100 and 112
// 5 x 3 x 12^2 = 2160: by error alone the light pair merges. In a row, 0 and 20 alternate (19
// times next to each other) and the light ones stand in two blocks (once): 6000 / 20 = 300 comes
// before 960 / 2 = 480. In rows of ten, 0 above 20 (10 times), and 100 beside 112 in two rows
// (twice): 6000 / 11 = 545 before 2160 / 3 = 720. Either way 0 and 20 merge into 10.
struct OrderCase {
    const char* name;
    MergeOrder order;
    TColor light;
    int width;
    std::vector<int> entryAt;
    std::vector<TColor> table;
    std::vector<int> pixelOf;
};

std::vector<int> Alternating() {
    std::vector<int> entryAt;
    for (int x = 0; x < 40; ++x) entryAt.push_back(x < 20 ? x % 2 : x < 30 ? 2 : 3);
    return entryAt;
}

std::vector<int> Stacked() {
    std::vector<int> entryAt(10, 0);
    entryAt.insert(entryAt.end(), 10, 1);
    for (int row = 0; row < 2; ++row)
        for (int x = 0; x < 10; ++x) entryAt.push_back(x < 5 ? 2 : 3);
    return entryAt;
}

class MergeOrderCases : public testing::TestWithParam<OrderCase> {};

TEST_P(MergeOrderCases, DecidesWhichPairMergesFirst) {
    const OrderCase& c = GetParam();
    TGIFImage image;
    TGIFSubImage& frame = OneFrameImage(image, {Grey(0), Grey(20), Grey(100), c.light}, c.width, c.entryAt);
    EXPECT_TRUE(MergeColours(image, 3, {}, c.order));
    EXPECT_EQ(TableOf(frame), c.table);
    ExpectPixelsFollow(frame, c.entryAt, c.pixelOf);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, MergeOrderCases,
    testing::Values(OrderCase{"least_error_in_a_row", MergeOrder::LeastError, Grey(108), 40, Alternating(),
                              {Grey(0), Grey(20), Grey(104)}, {0, 1, 2, 2}},
                    OrderCase{"per_joined_run_in_a_row", MergeOrder::LeastErrorPerJoinedRun, Grey(108), 40, Alternating(),
                              {Grey(10), Grey(100), Grey(108)}, {0, 0, 1, 2}},
                    OrderCase{"least_error_stacked", MergeOrder::LeastError, Grey(112), 10, Stacked(),
                              {Grey(0), Grey(20), Grey(106)}, {0, 1, 2, 2}},
                    OrderCase{"per_joined_run_stacked", MergeOrder::LeastErrorPerJoinedRun, Grey(112), 10, Stacked(),
                              {Grey(10), Grey(100), Grey(112)}, {0, 0, 1, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillon
