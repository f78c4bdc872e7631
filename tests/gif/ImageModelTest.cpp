/*
 * Checks the in-memory GIF model without reading or writing a file: how frames, colour maps and
 * extensions act on the image that holds them. The fixture owns one image and records the warnings
 * it raises; tests place frames through the fixture's helper, change them, and look at what
 * follows for screen size, version, bit depths and back pointers. Misuse is expected to end in a
 * GIFException with a known message, repairable input in a warning and an adjusted value. The last
 * test needs no image and covers the lookup of extension classes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gif/ExtensionRegistry.h"
#include "gif/GIFExtension.h"
#include "gif/GIFImage.h"
#include "gif/GIFMessages.h"
#include "gif/GIFSubImage.h"
#include "reduce/GIFException.h"

namespace quillon {
namespace {

// Sender is kept only to compare identities; it does not own the object and must not be followed
// once the frame is deleted.
struct RecordedWarning {
    const Object* Sender;
    std::string Message;
};

class ImageModel : public ::testing::Test {
protected:
    ImageModel() {
        image.WarningHandler = [this](const Object* sender, std::uint8_t severity, const std::string& message) {
            // Runs for each warning in every test of this fixture, so a warning of another
            // severity fails the test that caused it.
            EXPECT_EQ(severity, 1);
            warnings.push_back({sender, message});
        };
    }

    // Moving the unique_ptr hands over ownership but leaves the frame where it is, so the
    // reference holds until the image drops the frame. The bounds come after adding, so that
    // sizing acts on a frame the image already holds.
    TGIFSubImage& AddFrame(std::uint16_t width, std::uint16_t height) {
        auto frame = std::make_unique<TGIFSubImage>(&image);
        TGIFSubImage& ref = *frame;
        image.AddFrame(std::move(frame));
        ref.SetBounds(0, 0, width, height);
        return ref;
    }

    std::vector<std::string> Messages() const {
        std::vector<std::string> messages;
        for (const auto& warning : warnings) messages.push_back(warning.Message);
        return messages;
    }

    TGIFImage image;
    std::vector<RecordedWarning> warnings;
};

TEST_F(ImageModel, NewImageIsEmptyAndCopiesTheProcessDefaults) {
    EXPECT_TRUE(image.GetEmpty());
    EXPECT_EQ(image.GetWidth(), 0);
    EXPECT_EQ(image.GetHeight(), 0);
    EXPECT_EQ(image.RequiredVersion(), VersionUnknown);
    EXPECT_EQ(image.DrawFlags, 0x060F);
    EXPECT_EQ(image.ReductionMethod, 6);
    EXPECT_EQ(image.ReductionBitCount, 8);
    EXPECT_EQ(image.CompressionMethod, 0);
    EXPECT_EQ(image.BackgroundFill, 0x1FFFFFFFu);
}

// One byte per pixel: 100 x 40 gives 4000.
TEST_F(ImageModel, FramePlacedOnEmptyImageSizesTheScreenSilently) {
    TGIFSubImage& frame = AddFrame(100, 40);
    EXPECT_EQ(image.GetWidth(), 100);
    EXPECT_EQ(image.GetHeight(), 40);
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(frame.PixelDataSize, 4000u);
}

// Moving the frame to 10 puts its right edge at 10 + 100 = 110, past the screen's 100, so the
// screen widens and two warnings come in this order. Shrinking by hand is treated differently: it
// throws and leaves the size alone, while a height of 60, above the frame's 40, is accepted.
TEST_F(ImageModel, FrameOutsideTheScreenGrowsItWithWarningsAndSetWidthRefusesToCutIt) {
    TGIFSubImage& frame = AddFrame(100, 40);
    frame.SetLeft(10);
    EXPECT_EQ(image.GetWidth(), 110);
    EXPECT_EQ(Messages(), (std::vector<std::string>{gifmsg::ImageWidthTooSmall,
                                                    gifmsg::ImageExceedsScreen}));
    EXPECT_EQ(warnings[0].Sender, &frame);

    try {
        image.SetWidth(50);
        FAIL() << "SetWidth accepted a width that cuts a frame";
    } catch (const GIFException& error) {
        EXPECT_STREQ(error.what(), gifmsg::ImageWidthTooSmall);
    }
    EXPECT_EQ(image.GetWidth(), 110);
    EXPECT_THROW(image.SetHeight(39), GIFException);
    image.SetHeight(60);
    EXPECT_EQ(image.GetHeight(), 60);
}

// A new width means a new buffer, 5 x 3 = 15 bytes, and the old pixels are not carried over: the 7
// at column 2 of row 1 is gone. Row pointers taken before a resize must not be used after it.
TEST_F(ImageModel, ResizingAFrameReallocatesZeroedPixels) {
    TGIFSubImage& frame = AddFrame(4, 3);
    frame.RowPointer(1)[2] = 7;
    EXPECT_EQ(frame.PixelAt(2, 1), 7);
    frame.SetWidth(5);
    EXPECT_EQ(frame.PixelDataSize, 15u);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(frame.PixelAt(x, y), 0);
    frame.SetLeft(1);  // moving keeps the pixels
    frame.RowPointer(0)[0] = 9;
    frame.SetTop(2);
    EXPECT_EQ(frame.PixelAt(0, 0), 9);
}

TEST_F(ImageModel, PixelAccessOutsideTheFrameFails) {
    TGIFSubImage& frame = AddFrame(4, 3);
    // One step past each edge; the valid range is 0 to 3 across and 0 to 2 down.
    for (auto [x, y] : std::vector<std::pair<int, int>>{{-1, 0}, {4, 0}, {0, -1}, {0, 3}})
        EXPECT_THROW(frame.PixelAt(x, y), GIFException) << x << "," << y;
    EXPECT_THROW(frame.RowPointer(3), GIFException);

    // Row 0 is outside a frame of no rows too, but emptiness has a message of its own.
    TGIFSubImage& empty = AddFrame(0, 0);
    EXPECT_TRUE(empty.IsEmpty());
    try {
        empty.RowPointer(0);
        FAIL();
    } catch (const GIFException& error) {
        EXPECT_STREQ(error.what(), gifmsg::ImageIsEmpty);
    }
}

// The version is worked out afresh from the current contents, so it falls back to 87a once the
// extension is gone.
TEST_F(ImageModel, VersionFollowsSortedMapsAndExtensions) {
    TGIFSubImage& frame = AddFrame(2, 2);
    EXPECT_EQ(image.RequiredVersion(), Version87a);
    frame.ExtensionList.Add(std::make_unique<TGIFGraphicControlExtension>(frame));
    EXPECT_EQ(frame.NeededVersion(), Version89a);
    EXPECT_EQ(image.RequiredVersion(), Version89a);
    frame.ExtensionList.Clear();
    EXPECT_EQ(image.RequiredVersion(), Version87a);

    // The header's own needs do not count.
    image.Header.ScreenDescriptor[6] = 49;
    EXPECT_EQ(image.Header.NeededVersion(), Version89a);
    EXPECT_EQ(image.RequiredVersion(), Version87a);
}

// The second frame's 20 colours decide: they need 5 bits, as 16 < 20 <= 32. The screen resolution
// is stored as one less, hence 4, and -1 while there are no colours.
TEST_F(ImageModel, BitDepthsComeFromTheLargestMap) {
    TGIFSubImage& first = AddFrame(1, 1);
    TGIFSubImage& second = AddFrame(1, 1);
    EXPECT_EQ(image.ScreenResolutionBits(), -1);
    for (int i = 0; i < 3; ++i) first.LocalColorMap.Append(static_cast<TColor>(i));
    for (int i = 0; i < 20; ++i) second.LocalColorMap.Append(static_cast<TColor>(i));
    image.Header.GlobalColorMap.Append(0);
    EXPECT_EQ(image.ImageBitDepth(), 5);
    EXPECT_EQ(image.ScreenResolutionBits(), 4);
    // A local map counts as active only while it holds colours; emptied, it gives way to the
    // global one.
    EXPECT_EQ(&first.ActiveColorMap(), &first.LocalColorMap);
    first.LocalColorMap.Clear();
    EXPECT_EQ(&first.ActiveColorMap(), &image.Header.GlobalColorMap);
}

// The list owns the extension, and the frame only points back at it. Deleting must therefore clear
// both the pointer and the transparency flag, or the frame would refer to a destroyed object.
// After the deletions neither gce nor frame may be used.
TEST_F(ImageModel, DeletingItemsUnhooksThemFromTheirOwners) {
    TGIFSubImage& frame = AddFrame(2, 2);
    frame.LocalColorMap.Append(0x0000FF);
    frame.LocalColorMap.Append(0x00FF00);
    auto control = std::make_unique<TGIFGraphicControlExtension>(frame);
    TGIFGraphicControlExtension* gce = control.get();
    frame.ExtensionList.Add(std::move(control));
    EXPECT_EQ(frame.ControlExtension, gce);
    gce->SetTransparentFlag(true);
    EXPECT_TRUE(frame.HasTransparency);

    frame.ExtensionList.Delete(0);
    EXPECT_EQ(frame.ExtensionList.Count(), 0);
    EXPECT_FALSE(frame.HasTransparency);
    EXPECT_EQ(frame.ControlExtension, nullptr);

    image.Frames.Delete(0);
    EXPECT_EQ(image.Frames.Count(), 0);
}

TEST_F(ImageModel, AddFrameRefusesWhatIsNotAGraphic) {
    // Passed by reference, so it stays on the stack here; the refusal must also leave the frame
    // list untouched.
    TGIFGlobalColorMap notAGraphic(nullptr);
    try {
        image.AddFrame(notAGraphic);
        FAIL();
    } catch (const GIFException& error) {
        EXPECT_STREQ(error.what(), gifmsg::ObjectTypeNotSupported);
    }
    EXPECT_EQ(image.Frames.Count(), 0);
}

TEST_F(ImageModel, ClearReturnsToTheEmptyState) {
    TGIFSubImage& frame = AddFrame(10, 10);
    frame.LocalColorMap.Append(1);
    image.Header.GlobalColorMap.Append(2);
    image.Clear();
    EXPECT_TRUE(image.GetEmpty());
    EXPECT_EQ(image.GetWidth(), 0);
    // -1 cut to three bits is 7, and 7 << 4 | 7 is 0x77, with the two flag bits clear.
    EXPECT_EQ(image.Header.GlobalColorMap.ColorCount(), 0);
    // Recomputed from no colours at all: -1 in both three-bit fields.
    EXPECT_EQ(image.Header.Packed(), 0x77);
}

class GraphicControl : public ImageModel {
protected:
    // The base class is built first, so the image and its warning handler exist when the frame is
    // added.
    GraphicControl() : frame(AddFrame(2, 2)) {}
    TGIFSubImage& frame;
};

// With 16 colours the valid indexes are 0 to 15, so 200 is replaced by 0 with a warning and 15 is
// kept.
TEST_F(GraphicControl, TransparentIndexBeyondTheActiveMapBecomesZero) {
    for (int i = 0; i < 16; ++i) frame.LocalColorMap.Append(static_cast<TColor>(i));
    TGIFGraphicControlExtension gce(frame);
    gce.SetTransparentIndex(200);
    EXPECT_EQ(gce.TransparentIndex(), 0);
    EXPECT_EQ(Messages(), std::vector<std::string>{gifmsg::InvalidColorIndex});
    gce.SetTransparentIndex(15);
    EXPECT_EQ(gce.TransparentIndex(), 15);

    frame.LocalColorMap.Clear();
    gce.SetTransparentIndex(200);  // nothing to check against
    EXPECT_EQ(gce.TransparentIndex(), 200);
}

// Constructing is enough to become the control extension; neither object is added to the list, and
// the second does not displace the first.
TEST_F(GraphicControl, FirstExtensionOfAFrameBecomesItsControlExtension) {
    TGIFGraphicControlExtension first(frame);
    TGIFGraphicControlExtension second(frame);
    EXPECT_EQ(frame.ControlExtension, &first);
}

// The packed byte holds the transparency flag in bit 0 and the disposal code in bits 2 to 4: 10 &
// 7 = 2, and 2 << 2 | 1 = 0x09. The delay follows low byte first, so 0x1234 is stored as 0x34,
// 0x12.
TEST_F(GraphicControl, PackedFieldsKeepEachOther) {
    TGIFGraphicControlExtension gce(frame);
    EXPECT_EQ(gce.ControlBlock, (std::array<std::uint8_t, 6>{4, 0, 0, 0, 0, 0}));
    gce.SetTransparentFlag(true);
    gce.SetDisposalCode(10);  // only the low three bits count
    EXPECT_EQ(gce.DisposalCode(), 2);
    EXPECT_TRUE(gce.TransparentFlag());
    gce.SetFrameDelay(0x1234);
    EXPECT_EQ(gce.ControlBlock, (std::array<std::uint8_t, 6>{4, 0x09, 0x34, 0x12, 0, 0}));
}

TEST(ExtensionRegistries, ResolveLabelsAndIdentitiesToTheLatestRegistration) {
    EXPECT_EQ(ExtensionRegistry().Find(0xF9), &TGIFGraphicControlExtension::Class);
    EXPECT_EQ(ExtensionRegistry().Find(0x01), &TGIFPlainTextExtension::Class);
    EXPECT_EQ(ExtensionRegistry().Find(0xFE), &TGIFCommentExtension::Class);
    EXPECT_EQ(ExtensionRegistry().Find(0xFF), &TGIFApplicationExtension::Class);
    EXPECT_EQ(ExtensionRegistry().Find(0x99), nullptr);
    EXPECT_EQ(AppExtensionRegistry().Find(MakeIdentity("ANIMEXTS1.0")), &TGIFAppExtNSLoop::Class);
    // Differs from a known identity in the last character only: all eleven must match.
    EXPECT_EQ(AppExtensionRegistry().Find(MakeIdentity("NETSCAPE2.1")), nullptr);

    // Lists of its own, so that registering a label twice does not touch the shared registries.
    TExtensionList labels;
    labels.Add(TGIFCommentExtension::Class, 0x42);
    labels.Add(TGIFPlainTextExtension::Class, 0x42);
    EXPECT_EQ(labels.Find(0x42), &TGIFPlainTextExtension::Class);
    TAppExtensionList identities;
    identities.Add(TGIFAppExtNSLoop::Class, MakeIdentity("QUILLON_1.0"));
    identities.Add(TGIFUnknownAppExtension::Class, MakeIdentity("QUILLON_1.0"));
    EXPECT_EQ(identities.Find(MakeIdentity("QUILLON_1.0")), &TGIFUnknownAppExtension::Class);
}

}  // namespace
}  // namespace quillon
