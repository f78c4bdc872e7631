// Reading the extension blocks before a frame's image descriptor (GIF89a sections 23 to 26),
// and picking each block's class through the registries.
#include <memory>
#include <string>

#include "gif/ExtensionRegistry.h"
#include "gif/GIFExtension.h"
#include "gif/GIFMessages.h"
#include "gif/GIFStreamIO.h"
#include "gif/GIFSubImage.h"
#include "reduce/GIFException.h"

namespace quillon {

namespace {

constexpr std::uint8_t ExtensionIntroducer = 0x21;
constexpr std::uint8_t ImageSeparator = 0x2C;
constexpr std::uint8_t Trailer = 0x3B;
constexpr std::size_t IdentitySize = std::tuple_size_v<TGIFIdentity>;

void StepBack(Stream& stream) { stream.Seek(-1, SeekOrigin::Current); }

// The class for the extension whose introducer has just been read; the stream is left there.
const TGIFExtensionClass& ResolveExtensionClass(Stream& stream) {
    const std::int64_t start = stream.Position();
    std::uint8_t label = 0;
    ReadExact(stream, &label, 1);
    const TGIFExtensionClass* found = ExtensionRegistry().Find(label);
    while (found) {
        const TGIFExtensionClass* answer = found->ResolveSubclass(*found, stream);
        if (answer == found) break;
        found = answer;
    }
    stream.SetPosition(start);
    if (!found) throw GIFException(gifmsg::UnknownExtension);
    return *found;
}

// The introducer and label every extension starts with.
void ReadExtensionStart(Stream& stream, const TGIFExtension& extension) {
    std::uint8_t start[2];
    ReadExact(stream, start, sizeof start);
    if (start[0] != ExtensionIntroducer) throw GIFException(gifmsg::InvalidExtensionIntroducer);
    if (start[1] != extension.ExtensionLabel()) throw GIFException(gifmsg::ExtensionLabelMismatch);
}

// Data sub-blocks up to the terminator (or the end of the stream), one line each.
void ReadLines(Stream& stream, StringList& lines) {
    lines.Clear();
    std::uint8_t length = 0;
    while (TryReadByte(stream, length) && length != 0) {
        std::string line(length, '\0');
        ReadExact(stream, line.data(), length);
        lines.Add(std::move(line));
    }
}

}  // namespace

void TGIFExtensionList::LoadFromStream(Stream& stream, TGIFSubImage& frame) {
    std::uint8_t introducer = 0;
    while (TryReadByte(stream, introducer)) {
        if (introducer == ImageSeparator || introducer == Trailer) {
            StepBack(stream);
            return;
        }
        if (introducer != ExtensionIntroducer) {
            ReportWarning(WarningSeverity, gifmsg::InvalidExtensionIntroducer);
            StepBack(stream);
            return;
        }
        const TGIFExtensionClass& extensionClass = ResolveExtensionClass(stream);
        StepBack(stream);
        std::unique_ptr<TGIFExtension> extension = extensionClass.Create(frame);
        extension->LoadFromStream(stream);
        Add(std::move(extension));
    }
}

// 23. Graphic Control Extension. The block size byte is taken as it comes.
void TGIFGraphicControlExtension::LoadFromStream(Stream& stream) {
    ReadExtensionStart(stream, *this);
    if (stream.Read(ControlBlock.data(), ControlBlock.size()) < ControlBlock.size()) {
        ReportWarning(WarningSeverity, gifmsg::PrematureEnd);
        return;
    }
    if (TransparentFlag()) OwnerFrame->HasTransparency = true;
}

// 25. Plain Text Extension.
void TGIFPlainTextExtension::LoadFromStream(Stream& stream) {
    ReadExtensionStart(stream, *this);
    ReadExact(stream, TextBlock.data(), TextBlock.size());
    ReadLines(stream, PlainTextLines);
}

// 24. Comment Extension.
void TGIFCommentExtension::LoadFromStream(Stream& stream) {
    ReadExtensionStart(stream, *this);
    ReadLines(stream, CommentLines);
}

// 26. Application Extension. Besides the standard block size 11, 10 is read (the identity's last
// byte then being the first byte after the block) and larger sizes keep their first 11 bytes.
void TGIFApplicationExtension::LoadFromStream(Stream& stream) {
    ReadExtensionStart(stream, *this);
    std::uint8_t blockSize = 0;
    ReadExact(stream, &blockSize, 1);
    if (blockSize < IdentitySize && blockSize != IdentitySize - 1)
        throw GIFException(gifmsg::UnsupportedAppBlockSize);
    ReadExact(stream, Identity.data(), Identity.size());
    if (blockSize < IdentitySize) {
        StepBack(stream);
    } else {
        SkipBytes(stream, blockSize - IdentitySize);
    }
    ReadPayload(stream);
}

// The looping sub-blocks: 1 carries the loop count, 2 the buffer size hint; others are skipped.
void TGIFAppExtNSLoop::ReadPayload(Stream& stream) {
    std::uint8_t length = 0;
    while (TryReadByte(stream, length) && length != 0) {
        std::uint8_t identifier = 0;
        ReadExact(stream, &identifier, 1);
        switch (identifier & 7) {
            case 1: {
                if (length < 3) throw GIFException(gifmsg::InvalidData);
                std::uint8_t loop[2];
                ReadExact(stream, loop, sizeof loop);
                LoopCount = GetWord(loop);
                SkipBytes(stream, length - 3u);
                break;
            }
            case 2: {
                if (length < 5) throw GIFException(gifmsg::InvalidData);
                std::uint8_t hint[4];
                ReadExact(stream, hint, sizeof hint);
                BufferSizeHint = static_cast<std::int32_t>(hint[0] | (hint[1] << 8) | (hint[2] << 16) |
                                                           (static_cast<std::uint32_t>(hint[3]) << 24));
                SkipBytes(stream, length - 5u);
                break;
            }
            default:
                SkipBytes(stream, length - 1u);
        }
    }
}

void TGIFUnknownAppExtension::ReadPayload(Stream& stream) {
    DataBlocks.clear();
    std::uint8_t length = 0;
    while (TryReadByte(stream, length) && length != 0) {
        auto block = std::make_unique<TGIFBlock>(length);
        ReadExact(stream, block->BlockBytes.data(), length);
        DataBlocks.push_back(std::move(block));
    }
}

// Picks the application class from the block that follows the label: a registered identity, or
// else an unrecognised extension. The stream is left just after the label.
const TGIFExtensionClass* ResolveApplicationSubclass(const TGIFExtensionClass& self, Stream& stream) {
    const std::int64_t afterLabel = stream.Position();
    const TGIFExtensionClass* answer = &self;
    std::uint8_t blockSize = 0;
    if (!TryReadByte(stream, blockSize)) {
        answer = nullptr;
    } else if (blockSize == IdentitySize - 1) {
        std::uint8_t block[IdentitySize - 1];
        answer = stream.Read(block, sizeof block) == sizeof block ? &TGIFUnknownAppExtension::Class : nullptr;
    } else if (blockSize >= IdentitySize) {
        TGIFIdentity identity{};
        if (stream.Read(identity.data(), identity.size()) == identity.size()) {
            // A longer block is not the identity its first 11 bytes might spell.
            const TGIFExtensionClass* registered =
                blockSize == IdentitySize ? AppExtensionRegistry().Find(identity) : nullptr;
            answer = registered ? registered : &TGIFUnknownAppExtension::Class;
        }
    }
    stream.SetPosition(afterLabel);
    return answer;
}

}  // namespace quillon
