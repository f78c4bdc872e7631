#pragma once
// The closing trailer byte 0x3B.

#include "gif/GIFItem.h"

namespace quillon {

class TGIFTrailer final : public TGIFItem {
public:
    using TGIFItem::TGIFItem;
    void SaveToStream(Stream& stream) override;
    void LoadFromStream(Stream& stream) override;
    std::string ClassName() const override { return "TGIFTrailer"; }
};

}  // namespace quillon
