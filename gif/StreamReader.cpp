// Reading a GIF stream into an image: header, frames and trailer. The extensions are read in
// ExtensionReader.cpp, the image data in LZWDecoder.cpp.
//
// What the reader tolerates, in one place:
// - 4 bytes of anything before the signature (a length some containers put in front), a
//   lower-case signature and any version text;
// - 0x00 bytes between frames; extensions right before the trailer (a last frame without image);
// - a frame of width or height 0, which takes the logical screen's size, with a warning;
// - frames that reach beyond the logical screen, without a warning;
// - an unknown block between frames, which ends the frames with a warning;
// - a missing trailer, silently, and a wrong trailer byte, with a warning;
// - short or cut image data, with warnings; the pixels it does not reach keep the fill value.
// Refused: frames whose pixels together would pass the image's PixelMemoryLimit, before anything
// is allocated.
#include <cctype>
#include <cmath>
#include <memory>

#include "gif/GIFDefaults.h"
#include "gif/GIFExtension.h"
#include "gif/GIFImage.h"
#include "gif/GIFMessages.h"
#include "gif/GIFStreamIO.h"
#include "gif/GIFSubImage.h"
#include "gif/GIFTrailer.h"
#include "gif/LZWDecoder.h"
#include "reduce/GIFException.h"

namespace quillon {

namespace {

constexpr std::uint8_t ExtensionIntroducer = 0x21;
constexpr std::uint8_t ImageSeparator = 0x2C;
constexpr std::uint8_t Trailer = 0x3B;

bool IsGIFSignature(const std::uint8_t (&signature)[6]) {
    return std::toupper(signature[0]) == 'G' && std::toupper(signature[1]) == 'I' && std::toupper(signature[2]) == 'F';
}

void StepBack(Stream& stream) { stream.Seek(-1, SeekOrigin::Current); }

std::uint64_t PixelBytes(const TGIFSubImage& frame) {
    return static_cast<std::uint64_t>(frame.Width()) * frame.Height();
}

// The owning image's limit, the default's for a frame of no image.
std::uint64_t LimitOf(const TGIFImage* image) { return image ? image->PixelMemoryLimit : DefaultPixelMemoryLimit; }

// 20. Image Descriptor, 21. Local Color Table and 22. Table Based Image Data, after the frame's
// extensions. held: the pixel bytes of the frames before it.
void ReadFrame(TGIFSubImage& frame, Stream& stream, std::uint64_t held) {
    frame.Clear();
    frame.ExtensionList.LoadFromStream(stream, frame);

    std::uint8_t next = 0;
    if (!TryReadByte(stream, next)) return;
    StepBack(stream);
    if (next == Trailer || next == 0x00) return;  // the frame is only its extensions

    ReadExact(stream, frame.Descriptor.data(), frame.Descriptor.size());
    if (frame.Width() == 0 || frame.Height() == 0) {
        const TGIFHeader* header = frame.OwnerImage ? &frame.OwnerImage->Header : nullptr;
        PutWord(&frame.Descriptor[5], header ? header->Width() : 0);
        PutWord(&frame.Descriptor[7], header ? header->Height() : 0);
        frame.ReportWarning(WarningSeverity, gifmsg::ImageExceedsScreen);
    }
    const std::uint8_t packed = frame.Descriptor[9];
    if (packed & 0x80) frame.LocalColorMap.ReadTable(stream, 2 << (packed & 7));

    const std::uint64_t limit = LimitOf(frame.OwnerImage);
    if (PixelBytes(frame) > (limit > held ? limit - held : 0))
        throw GIFException(gifmsg::OverPixelMemoryLimit(limit, frame.Width(), frame.Height(), held));
    DecodeFrame(frame, stream);
}

}  // namespace

std::unique_ptr<TGIFSubImage> ReadNextFrame(TGIFImageList& list, Stream& stream, std::uint64_t held) {
    std::uint8_t block = 0;
    while (TryReadByte(stream, block)) {
        if (block == 0x00) continue;
        StepBack(stream);
        if (block == Trailer) return nullptr;
        if (block != ExtensionIntroducer && block != ImageSeparator) {
            list.ReportWarning(WarningSeverity, gifmsg::UnknownBlockType);
            StepBack(stream);
            return nullptr;
        }
        auto frame = std::make_unique<TGIFSubImage>(list.OwnerImage);
        ReadFrame(*frame, stream, held);
        return frame;
    }
    return nullptr;
}

void TGIFImage::LoadFromStream(Stream& stream) {
    ReportProgress(this, ProgressStage::Starting, 0, false, gifmsg::Loading);
    Clear();
    const std::int64_t start = stream.Position();
    try {
        Header.LoadFromStream(stream);
        Frames.LoadFromStream(stream);
        TGIFTrailer(this).LoadFromStream(stream);
    } catch (...) {
        stream.SetPosition(start);
        ReportProgress(this, ProgressStage::Ending, 0, true, gifmsg::Loading);
        throw;
    }
    ReportProgress(this, ProgressStage::Ending, 100, true, gifmsg::Loading);
}

// 17. Header, 18. Logical Screen Descriptor and 19. Global Color Table.
void TGIFHeader::LoadFromStream(Stream& stream) {
    const std::int64_t start = stream.Position();
    std::uint8_t signature[6];
    ReadExact(stream, signature, sizeof signature);
    if (!IsGIFSignature(signature)) {
        // Some containers store the GIF behind a 4-byte length.
        stream.SetPosition(start + 4);
        ReadExact(stream, signature, sizeof signature);
        if (!IsGIFSignature(signature)) throw GIFException(gifmsg::InvalidSignature);
    }
    ReadExact(stream, ScreenDescriptor.data(), ScreenDescriptor.size());
    if (Packed() & 0x80) {
        GlobalColorMap.ReadTable(stream, 2 << (Packed() & 7));
    } else {
        GlobalColorMap.Clear();
    }
}

void TGIFImageList::LoadFromStream(Stream& stream) {
    const std::int64_t size = stream.Size();
    std::uint64_t held = 0;
    for (const std::unique_ptr<TGIFSubImage>& frame : Entries) held += frame->PixelDataSize;

    while (std::unique_ptr<TGIFSubImage> frame = ReadNextFrame(*this, stream, held)) {
        held += frame->PixelDataSize;
        Add(std::move(frame));
        if (OwnerImage && size > 0) {
            const int percent = static_cast<int>(std::lround(static_cast<double>(stream.Position()) * 100.0 / size));
            OwnerImage->ReportProgress(this, ProgressStage::Running, percent, RenderAfterLoad, gifmsg::Loading);
        }
    }
}

void TGIFSubImage::LoadFromStream(Stream& stream) {
    std::uint64_t held = 0;
    if (OwnerImage) {
        for (int i = 0; i < OwnerImage->Frames.Count(); ++i) {
            const TGIFSubImage* other = OwnerImage->Frames.Frame(i);
            if (other != this) held += other->PixelDataSize;
        }
    }
    ReadFrame(*this, stream, held);
}

// 27. Trailer. A stream that simply ends is accepted.
void TGIFTrailer::LoadFromStream(Stream& stream) {
    std::uint8_t byte = 0;
    if (TryReadByte(stream, byte) && byte != Trailer) ReportWarning(WarningSeverity, gifmsg::InvalidTrailer);
}

}  // namespace quillon
