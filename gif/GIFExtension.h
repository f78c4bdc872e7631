#pragma once
// The extension blocks that may precede a frame's image descriptor.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gif/GIFItem.h"
#include "platform/core/StringList.h"

namespace quillon {

class TGIFSubImage;
class TGIFExtension;

// What the registries map a label or an application identity to: a class that can make its
// objects and, read from the stream, name a more specific class.
struct TGIFExtensionClass {
    const char* Name;
    std::unique_ptr<TGIFExtension> (*Create)(TGIFSubImage& frame);
    // The class to use for the block whose label has just been read; the stream is left where it was.
    const TGIFExtensionClass* (*ResolveSubclass)(const TGIFExtensionClass& self, Stream& stream);
};

// The ResolveSubclass of every class that has no subclasses: itself.
const TGIFExtensionClass* ResolveToSelf(const TGIFExtensionClass& self, Stream& stream);

class TGIFExtension : public TGIFItem {
public:
    explicit TGIFExtension(TGIFSubImage& frame);

    GIFVersion NeededVersion() const override { return Version89a; }
    virtual std::uint8_t ExtensionLabel() const = 0;
    virtual const TGIFExtensionClass& ExtensionClass() const = 0;
    // An independent copy for another frame, as writing this one and reading it back there would
    // make it (a graphic control extension becomes that frame's ControlExtension if it has none).
    virtual std::unique_ptr<TGIFExtension> CopyFor(TGIFSubImage& frame) const = 0;
    std::string ClassName() const override { return "TGIFExtension"; }

    TGIFSubImage* const OwnerFrame;
};

class TGIFGraphicControlExtension final : public TGIFExtension {
public:
    static const TGIFExtensionClass Class;
    // Becomes the frame's ControlExtension when the frame has none yet.
    explicit TGIFGraphicControlExtension(TGIFSubImage& frame);
    ~TGIFGraphicControlExtension() override;

    std::uint8_t ExtensionLabel() const override { return 0xF9; }
    const TGIFExtensionClass& ExtensionClass() const override { return Class; }
    std::unique_ptr<TGIFExtension> CopyFor(TGIFSubImage& frame) const override;
    void SaveToStream(Stream& stream) override;
    void LoadFromStream(Stream& stream) override;
    std::string ClassName() const override { return "TGIFGraphicControlExtension"; }

    bool TransparentFlag() const { return (ControlBlock[1] & 0x01) != 0; }
    // Also sets the owning frame's HasTransparency to the same value.
    void SetTransparentFlag(bool value);
    std::uint8_t TransparentIndex() const { return ControlBlock[4]; }
    // An index beyond a non-empty active colour map warns "Invalid color index" and stores 0.
    void SetTransparentIndex(int value);
    std::uint16_t FrameDelay() const { return GetWord(&ControlBlock[2]); }
    void SetFrameDelay(std::uint16_t value) { PutWord(&ControlBlock[2], value); }
    std::uint8_t DisposalCode() const { return (ControlBlock[1] >> 2) & 7; }
    void SetDisposalCode(std::uint8_t value);
    bool WaitsForInput() const { return (ControlBlock[1] & 0x02) != 0; }

    // Block size, packed flags, delay (2), transparent index, terminator, in file layout.
    std::array<std::uint8_t, 6> ControlBlock{4, 0, 0, 0, 0, 0};
};

class TGIFPlainTextExtension final : public TGIFExtension {
public:
    static const TGIFExtensionClass Class;
    using TGIFExtension::TGIFExtension;

    std::uint8_t ExtensionLabel() const override { return 0x01; }
    const TGIFExtensionClass& ExtensionClass() const override { return Class; }
    std::unique_ptr<TGIFExtension> CopyFor(TGIFSubImage& frame) const override;
    void SaveToStream(Stream& stream) override;
    void LoadFromStream(Stream& stream) override;
    std::string ClassName() const override { return "TGIFPlainTextExtension"; }

    StringList PlainTextLines;
    // Block size, grid left, top, width, height (2 each), cell width, cell height, foreground, background.
    std::array<std::uint8_t, 13> TextBlock{12};
};

class TGIFCommentExtension final : public TGIFExtension {
public:
    static const TGIFExtensionClass Class;
    using TGIFExtension::TGIFExtension;

    std::uint8_t ExtensionLabel() const override { return 0xFE; }
    const TGIFExtensionClass& ExtensionClass() const override { return Class; }
    std::unique_ptr<TGIFExtension> CopyFor(TGIFSubImage& frame) const override;
    void SaveToStream(Stream& stream) override;
    void LoadFromStream(Stream& stream) override;
    std::string ClassName() const override { return "TGIFCommentExtension"; }

    StringList CommentLines;
};

// A new extension of the class for the frame, its fields set by copyFields (the CopyFor of each class).
template <typename Extension, typename CopyFields>
std::unique_ptr<TGIFExtension> CopyOf(TGIFSubImage& frame, const CopyFields& copyFields) {
    auto copy = std::make_unique<Extension>(frame);
    copyFields(*copy);
    return copy;
}

using TGIFIdentity = std::array<std::uint8_t, 11>;
TGIFIdentity MakeIdentity(const char (&text)[12]);

class TGIFApplicationExtension : public TGIFExtension {
public:
    static const TGIFExtensionClass Class;
    using TGIFExtension::TGIFExtension;

    std::uint8_t ExtensionLabel() const override { return 0xFF; }
    const TGIFExtensionClass& ExtensionClass() const override { return Class; }
    void SaveToStream(Stream& stream) override;
    void LoadFromStream(Stream& stream) override;
    virtual void WritePayload(Stream& stream) = 0;
    virtual void ReadPayload(Stream& stream) = 0;
    std::string ClassName() const override { return "TGIFApplicationExtension"; }

    // 8-byte application identifier then 3-byte authentication code.
    TGIFIdentity Identity{};
};

class TGIFAppExtNSLoop final : public TGIFApplicationExtension {
public:
    static const TGIFExtensionClass Class;
    explicit TGIFAppExtNSLoop(TGIFSubImage& frame);

    const TGIFExtensionClass& ExtensionClass() const override { return Class; }
    std::unique_ptr<TGIFExtension> CopyFor(TGIFSubImage& frame) const override;
    void WritePayload(Stream& stream) override;
    void ReadPayload(Stream& stream) override;
    std::string ClassName() const override { return "TGIFAppExtNSLoop"; }

    std::uint16_t LoopCount = 0;  // 0 repeats without end
    std::int32_t BufferSizeHint = 0;  // written only when above 0
};

class TGIFBlock final : public Object {
public:
    explicit TGIFBlock(std::uint8_t length) : BlockBytes(length, 0) {}
    std::uint8_t BlockLength() const { return static_cast<std::uint8_t>(BlockBytes.size()); }
    std::vector<std::uint8_t> BlockBytes;
};

class TGIFUnknownAppExtension final : public TGIFApplicationExtension {
public:
    static const TGIFExtensionClass Class;
    using TGIFApplicationExtension::TGIFApplicationExtension;

    const TGIFExtensionClass& ExtensionClass() const override { return Class; }
    std::unique_ptr<TGIFExtension> CopyFor(TGIFSubImage& frame) const override;
    void WritePayload(Stream& stream) override;
    void ReadPayload(Stream& stream) override;
    std::string ClassName() const override { return "TGIFUnknownAppExtension"; }

    std::vector<std::unique_ptr<TGIFBlock>> DataBlocks;
};

}  // namespace quillon
