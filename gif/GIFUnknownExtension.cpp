/*
 * Carries an extension through load, copy and save without interpreting it: the label byte and
 * data blocks that were read are the ones written back after the 0x21 introducer.
 */
#include "gif/GIFUnknownExtension.h"

#include "gif/GIFMessages.h"
#include "gif/GIFStreamIO.h"
#include "reduce/GIFException.h"

namespace quillon {

const TGIFExtensionClass TGIFUnknownExtension::Class{
    "TGIFUnknownExtension", [](TGIFSubImage& frame) -> std::unique_ptr<TGIFExtension> {
        return std::make_unique<TGIFUnknownExtension>(frame);
    },
    ResolveToSelf};

void TGIFUnknownExtension::LoadFromStream(Stream& stream) {
    std::uint8_t start[2];
    ReadExact(stream, start, sizeof start);
    // The stream must stand on the introducer itself; on a mismatch both bytes are already
    // consumed, but Label and DataBlocks keep their old values.
    if (start[0] != 0x21) throw GIFException(gifmsg::InvalidExtensionIntroducer);
    Label = start[1];
    ReadDataBlocks(stream, DataBlocks);
}

void TGIFUnknownExtension::SaveToStream(Stream& stream) {
    const std::uint8_t start[2] = {0x21, Label};
    stream.WriteBuffer(start, sizeof start);
    WriteDataBlocks(stream, DataBlocks);
}

std::unique_ptr<TGIFExtension> TGIFUnknownExtension::CopyFor(TGIFSubImage& frame) const {
    return CopyOf<TGIFUnknownExtension>(frame, [this](TGIFUnknownExtension& copy) {
        copy.Label = Label;
        copy.DataBlocks = CopyDataBlocks(DataBlocks);
    });
}

}  // namespace quillon
