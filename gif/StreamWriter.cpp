// Writing an image as a GIF stream: one function per block, in file order.
#include <algorithm>
#include <cmath>

#include "gif/DataBlocks.h"
#include "gif/GIFEncoder.h"
#include "gif/GIFExtension.h"
#include "gif/GIFImage.h"
#include "gif/GIFMessages.h"
#include "gif/GIFSubImage.h"
#include "gif/LossyLZWEncoder.h"
#include "gif/GIFTrailer.h"
#include "reduce/GIFException.h"

namespace quillon {

namespace {

// Sends the introducer 0x21 and the label in one write. The caller must follow with the block's
// data and its end.
void WriteExtensionStart(Stream& stream, std::uint8_t label) {
    const std::uint8_t introducer[2] = {0x21, label};
    stream.WriteBuffer(introducer, 2);
}

// Each line is cut into sub-blocks of at most 255 bytes; an empty line writes nothing.
void WriteLinesAsSubBlocks(Stream& stream, const StringList& lines) {
    for (const std::string& line : lines) {
        // A line of 600 bytes becomes sub-blocks of 255, 255 and 90 bytes. No mark is stored where
        // one line ends and the next begins.
        for (std::size_t start = 0; start < line.size(); start += 255) {
            const std::size_t length = std::min<std::size_t>(255, line.size() - start);
            stream.WriteByte(static_cast<std::uint8_t>(length));
            stream.WriteBuffer(line.data() + start, length);
        }
    }
    // The zero length ends the extension and is written even when there are no lines. Without it a
    // decoder would take the bytes of the next block for more sub-blocks.
    stream.WriteByte(0x00);
}

// Rounds to the nearest whole percent: 1 of 3 gives 33, 2 of 3 gives 67. The total must not be 0,
// which holds for the frame loop, since it calls this only when there is a frame.
int PercentOf(int done, int total) { return static_cast<int>(std::lround(done * 100.0 / total)); }

}  // namespace

// On failure the blocks already written stay in the stream, as its position is not put back. The
// closing progress report is sent before the exception goes on to the caller.
void TGIFImage::SaveToStream(Stream& stream) {
    ReportProgress(this, ProgressStage::Starting, 0, false, gifmsg::Saving);
    try {
        Header.SaveToStream(stream);
        Frames.SaveToStream(stream);
        TGIFTrailer(this).SaveToStream(stream);
    } catch (...) {
        ReportProgress(this, ProgressStage::Ending, 0, true, gifmsg::Saving);
        throw;
    }
    ReportProgress(this, ProgressStage::Ending, 100, true, gifmsg::Saving);
}

// 17. Header and 18. Logical Screen Descriptor, then 19. Global Color Table.
void TGIFHeader::SaveToStream(Stream& stream) {
    // The version is settled before the first byte goes out, so an image that is refused here
    // leaves the stream untouched.
    const GIFVersion version = OwnerImage->RequiredVersion();
    if (version == VersionUnknown) throw GIFException(gifmsg::UnsupportedVersion);
    std::uint8_t signature[6] = {'G', 'I', 'F'};
    std::copy_n(VersionSignature(version), 3, signature + 3);
    stream.WriteBuffer(signature, sizeof signature);

    // Has to run before the descriptor is written, so that the flag and size in it describe the
    // color table as it is now.
    UpdateScreenFlags();
    stream.WriteBuffer(ScreenDescriptor.data(), ScreenDescriptor.size());
    if (Packed() & 0x80) GlobalColorMap.WriteTable(stream);
}

// Builds the packed byte from nothing, so no bit of a loaded header survives: bit 7 says a global
// table follows, bits 4 to 6 hold the color resolution, bit 3 the sort flag and bits 0 to 2 the
// table size.
void TGIFHeader::UpdateScreenFlags() {
    const int globalColors = GlobalColorMap.ColorCount();
    std::uint8_t packed = 0;
    if (globalColors > 0) packed |= 0x80;
    packed |= static_cast<std::uint8_t>((OwnerImage->ScreenResolutionBits() & 7) << 4);
    if (globalColors > 0 && GlobalColorMap.Sorted()) packed |= 0x08;
    // A stored size n means 2 << n table entries, which is why the depth goes in less one: a depth
    // of 8 is stored as 7, and 2 << 7 gives 256. Without a global map the field still carries the
    // image's depth.
    const int sizeBits = globalColors > 0 ? GlobalColorMap.BitDepth() - 1 : OwnerImage->ImageBitDepth() - 1;
    packed |= static_cast<std::uint8_t>(sizeBits & 7);
    ScreenDescriptor[4] = packed;
}

void TGIFImageList::SaveToStream(Stream& stream) {
    const int total = Count();
    for (int i = 0; i < total; ++i) {
        Frame(i)->SaveToStream(stream);
        OwnerImage->ReportProgress(this, ProgressStage::Running, PercentOf(i + 1, total), false, gifmsg::Saving);
    }
}

// Extensions, then 20. Image Descriptor, 21. Local Color Table and 22. Table Based Image Data.
void TGIFSubImage::SaveToStream(Stream& stream) {
    ExtensionList.SaveToStream(stream);
    // A frame without an image ends after its extensions, the counterpart of the reader's frames
    // that are only extensions.
    if (IsEmpty()) return;

    // Must come before the write: a decoder learns from byte 9 whether a local table follows and
    // how long it is.
    UpdateDescriptorFlags();
    stream.WriteBuffer(Descriptor.data(), Descriptor.size());
    const bool hasLocalColors = LocalColorMap.ColorCount() > 0;
    if (hasLocalColors) LocalColorMap.WriteTable(stream);

    int codeSize = hasLocalColors ? LocalColorMap.BitDepth() : OwnerImage->ImageBitDepth();
    // With a local map the limit is its exact color count; otherwise it is the full range of the
    // image's depth, for example 16 for a depth of 4.
    std::uint32_t colorLimit =
        hasLocalColors ? static_cast<std::uint32_t>(LocalColorMap.ColorCount()) : 1u << OwnerImage->ImageBitDepth();
    // A frame without its own map may be coded with fewer bits than the image's depth, just enough
    // for the largest index it uses. A largest index of 5 passes 2 and 4 and stops at 8, so the
    // code size is 3 and the limit 8. A frame without pixel data gets a code size of 1.
    if (ShortestCodes && !hasLocalColors) {
        const std::uint8_t largest = PixelDataSize > 0 ? *std::max_element(PixelData.get(), PixelData.get() + PixelDataSize) : 0;
        codeSize = 1;
        while ((1 << codeSize) <= largest) ++codeSize;
        colorLimit = 1u << codeSize;
    }
    CreateFrameEncoder(*this)
        ->Encode(stream, static_cast<std::uint8_t>(codeSize), Width(), Height(), IsInterlaced(), PixelData.get(),
                 colorLimit);
}

// The mask 0x58 is 0x40 for interlace plus 0x18 for the reserved bits. Table flag, sort flag and
// size left from loading are dropped, so a byte of 0xC7 becomes 0x40 once the local map is empty.
void TGIFSubImage::UpdateDescriptorFlags() {
    // Interlace and the two reserved bits are the frame's own; the rest follows the local map.
    std::uint8_t packed = Descriptor[9] & 0x58;
    if (LocalColorMap.ColorCount() > 0) {
        packed |= 0x80;
        if (LocalColorMap.Sorted()) packed |= 0x20;
        packed |= static_cast<std::uint8_t>((LocalColorMap.BitDepth() - 1) & 7);
    }
    Descriptor[9] = packed;
}

// 23. Graphic Control Extension.
void TGIFGraphicControlExtension::SaveToStream(Stream& stream) {
    WriteExtensionStart(stream, ExtensionLabel());
    // Nothing is written after this, so the array itself has to carry the block's length byte and
    // its closing zero.
    stream.WriteBuffer(ControlBlock.data(), ControlBlock.size());
}

// 24. Comment Extension.
void TGIFCommentExtension::SaveToStream(Stream& stream) {
    WriteExtensionStart(stream, ExtensionLabel());
    WriteLinesAsSubBlocks(stream, CommentLines);
}

// 25. Plain Text Extension.
void TGIFPlainTextExtension::SaveToStream(Stream& stream) {
    WriteExtensionStart(stream, ExtensionLabel());
    stream.WriteBuffer(TextBlock.data(), TextBlock.size());
    WriteLinesAsSubBlocks(stream, PlainTextLines);
}

// 26. Application Extension.
void TGIFApplicationExtension::SaveToStream(Stream& stream) {
    WriteExtensionStart(stream, ExtensionLabel());
    stream.WriteByte(static_cast<std::uint8_t>(Identity.size()));
    stream.WriteBuffer(Identity.data(), Identity.size());
    // The derived class writes the data sub-blocks and must end them as well, since nothing is
    // added afterwards.
    WritePayload(stream);
}

void TGIFAppExtNSLoop::WritePayload(Stream& stream) {
    std::uint8_t loop[4] = {0x03, 0x01};
    PutWord(loop + 2, LoopCount);
    stream.WriteBuffer(loop, sizeof loop);
    // This second sub-block is optional, and a hint of zero or less leaves it out. The hint goes
    // low byte first: 65536 is written as 05 02 00 00 01 00.
    if (BufferSizeHint > 0) {
        const auto hint = static_cast<std::uint32_t>(BufferSizeHint);
        const std::uint8_t buffering[6] = {0x05, 0x02, static_cast<std::uint8_t>(hint), static_cast<std::uint8_t>(hint >> 8),
                                           static_cast<std::uint8_t>(hint >> 16), static_cast<std::uint8_t>(hint >> 24)};
        stream.WriteBuffer(buffering, sizeof buffering);
    }
    stream.WriteByte(0x00);
}

void TGIFUnknownAppExtension::WritePayload(Stream& stream) { WriteDataBlocks(stream, DataBlocks); }

// 27. Trailer.
void TGIFTrailer::SaveToStream(Stream& stream) { stream.WriteByte(0x3B); }

}  // namespace quillon
