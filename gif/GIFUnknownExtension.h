#pragma once
// An extension whose label no registered class knows. Decoders skip what they do not
// understand, so the block is kept as it came (label and sub-blocks) and written back on save.

#include <cstdint>
#include <memory>
#include <string>

#include "gif/DataBlocks.h"
#include "gif/GIFExtension.h"

namespace quillon {

class TGIFUnknownExtension final : public TGIFExtension {
public:
    static const TGIFExtensionClass Class;
    using TGIFExtension::TGIFExtension;

    std::uint8_t ExtensionLabel() const override { return Label; }
    const TGIFExtensionClass& ExtensionClass() const override { return Class; }
    std::unique_ptr<TGIFExtension> CopyFor(TGIFSubImage& frame) const override;
    // Takes whatever label the block has.
    void LoadFromStream(Stream& stream) override;
    void SaveToStream(Stream& stream) override;
    std::string ClassName() const override { return "TGIFUnknownExtension"; }

    std::uint8_t Label = 0;
    TGIFBlocks DataBlocks;
};

}  // namespace quillon
