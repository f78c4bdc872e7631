/*
 * Builds, edits and copies the extension blocks attached to a frame. Each Class record pairs a
 * factory with a resolver that names the class to use for a stream. Graphic control extensions
 * also keep their frame in step: they register themselves as its ControlExtension, mirror the
 * transparent flag in HasTransparency and free the mask when transparency changes. CopyFor makes
 * the same kind of extension for another frame.
 */
#include "gif/GIFExtension.h"

#include <algorithm>

#include "gif/DataBlocks.h"
#include "gif/GIFImage.h"
#include "gif/GIFMessages.h"
#include "gif/GIFSubImage.h"
#include "reduce/GIFException.h"

namespace quillon {

namespace {

template <typename Extension>
std::unique_ptr<TGIFExtension> Make(TGIFSubImage& frame) {
    return std::make_unique<Extension>(frame);
}

}  // namespace

// The label alone settles these classes, so nothing is taken from the stream.
const TGIFExtensionClass* ResolveToSelf(const TGIFExtensionClass& self, Stream&) { return &self; }

// Reads the identity after the label and names the registered application class (reader side).
const TGIFExtensionClass* ResolveApplicationSubclass(const TGIFExtensionClass& self, Stream& stream);

const TGIFExtensionClass TGIFGraphicControlExtension::Class{"TGIFGraphicControlExtension",
                                                            Make<TGIFGraphicControlExtension>, ResolveToSelf};
const TGIFExtensionClass TGIFPlainTextExtension::Class{"TGIFPlainTextExtension", Make<TGIFPlainTextExtension>,
                                                       ResolveToSelf};
const TGIFExtensionClass TGIFCommentExtension::Class{"TGIFCommentExtension", Make<TGIFCommentExtension>,
                                                     ResolveToSelf};
// An application block of no known identity is kept as raw sub-blocks.
const TGIFExtensionClass TGIFApplicationExtension::Class{"TGIFApplicationExtension", Make<TGIFUnknownAppExtension>,
                                                         ResolveApplicationSubclass};
const TGIFExtensionClass TGIFAppExtNSLoop::Class{"TGIFAppExtNSLoop", Make<TGIFAppExtNSLoop>, ResolveToSelf};
const TGIFExtensionClass TGIFUnknownAppExtension::Class{"TGIFUnknownAppExtension", Make<TGIFUnknownAppExtension>,
                                                        ResolveToSelf};

TGIFExtension::TGIFExtension(TGIFSubImage& frame) : TGIFItem(frame.OwnerImage), OwnerFrame(&frame) {}

TGIFGraphicControlExtension::TGIFGraphicControlExtension(TGIFSubImage& frame) : TGIFExtension(frame) {
    // The first control extension of a frame wins; a later one leaves the pointer alone.
    if (!frame.ControlExtension) frame.ControlExtension = this;
}

// OwnerFrame is written to here, so the frame's fields must still be alive when its extensions are
// destroyed.
TGIFGraphicControlExtension::~TGIFGraphicControlExtension() {
    if (TransparentFlag()) OwnerFrame->HasTransparency = false;
    if (OwnerFrame->ControlExtension == this) OwnerFrame->ControlExtension = nullptr;
}

void TGIFGraphicControlExtension::SetTransparentFlag(bool value) {
    ControlBlock[1] = static_cast<std::uint8_t>(value ? ControlBlock[1] | 0x01 : ControlBlock[1] & ~0x01);
    // DrawFrame tests HasTransparency before it asks for a mask, so it must change together with
    // the bit.
    OwnerFrame->HasTransparency = value;
    OwnerFrame->FreeMask();
}

void TGIFGraphicControlExtension::SetTransparentIndex(int value) {
    const int count = OwnerFrame->ActiveColorMap().ColorCount();
    // Without a colour table there is nothing to check against, and the low 8 bits of value are
    // stored as they are.
    if (count > 0 && value >= count) {
        ReportWarning(WarningSeverity, gifmsg::InvalidColorIndex);
        value = 0;
    }
    ControlBlock[4] = static_cast<std::uint8_t>(value);
    OwnerFrame->FreeMask();
}

void TGIFGraphicControlExtension::SetDisposalCode(std::uint8_t value) {
    // The code sits in bits 2 to 4: setting 3 on 0x09 keeps bit 0 and gives 0x0D. A value above 7
    // loses its higher bits.
    ControlBlock[1] = static_cast<std::uint8_t>((ControlBlock[1] & ~0x1C) | ((value & 7) << 2));
}

// The parameter takes only arrays of 12, here 11 characters and the closing zero, so a literal of
// another length does not compile.
TGIFIdentity MakeIdentity(const char (&text)[12]) {
    TGIFIdentity identity{};
    std::copy_n(text, identity.size(), identity.begin());
    return identity;
}

TGIFAppExtNSLoop::TGIFAppExtNSLoop(TGIFSubImage& frame) : TGIFApplicationExtension(frame) {
    Identity = MakeIdentity("NETSCAPE2.0");
}

std::unique_ptr<TGIFExtension> TGIFGraphicControlExtension::CopyFor(TGIFSubImage& frame) const {
    return CopyOf<TGIFGraphicControlExtension>(frame, [this, &frame](TGIFGraphicControlExtension& copy) {
        copy.ControlBlock = ControlBlock;
        // The block is copied without SetTransparentFlag, so the new frame's flag is raised here;
        // a clear bit leaves it as it was.
        if (copy.TransparentFlag()) frame.HasTransparency = true;
    });
}

std::unique_ptr<TGIFExtension> TGIFPlainTextExtension::CopyFor(TGIFSubImage& frame) const {
    return CopyOf<TGIFPlainTextExtension>(frame, [this](TGIFPlainTextExtension& copy) {
        copy.TextBlock = TextBlock;
        copy.PlainTextLines = PlainTextLines;
    });
}

std::unique_ptr<TGIFExtension> TGIFCommentExtension::CopyFor(TGIFSubImage& frame) const {
    return CopyOf<TGIFCommentExtension>(frame, [this](TGIFCommentExtension& copy) { copy.CommentLines = CommentLines; });
}

std::unique_ptr<TGIFExtension> TGIFAppExtNSLoop::CopyFor(TGIFSubImage& frame) const {
    return CopyOf<TGIFAppExtNSLoop>(frame, [this](TGIFAppExtNSLoop& copy) {
        copy.Identity = Identity;
        copy.LoopCount = LoopCount;
        copy.BufferSizeHint = BufferSizeHint;
    });
}

std::unique_ptr<TGIFExtension> TGIFUnknownAppExtension::CopyFor(TGIFSubImage& frame) const {
    return CopyOf<TGIFUnknownAppExtension>(frame, [this](TGIFUnknownAppExtension& copy) {
        copy.Identity = Identity;
        copy.DataBlocks = CopyDataBlocks(DataBlocks);
    });
}

}  // namespace quillon
