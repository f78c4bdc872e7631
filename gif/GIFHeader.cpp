/*
 * Resets and copies the screen descriptor with the global colour table, and asks for version 89a
 * only for a sorted table or a nonzero aspect ratio.
 */
#include "gif/GIFHeader.h"

namespace quillon {

TGIFHeader::TGIFHeader(TGIFImage* ownerImage) : TGIFItem(ownerImage) { Clear(); }

void TGIFHeader::Clear() {
    GlobalColorMap.Clear();
    ScreenDescriptor.fill(0);
}

void TGIFHeader::Assign(const Persistent& source) {
    if (const auto* header = dynamic_cast<const TGIFHeader*>(&source)) {
        if (header == this) return;
        GlobalColorMap.Assign(header->GlobalColorMap);
        ScreenDescriptor = header->ScreenDescriptor;
        return;
    }
    if (const auto* map = dynamic_cast<const TGIFColorMap*>(&source)) {
        // A bare colour map carries no screen fields, so the old ones are zeroed first.
        Clear();
        GlobalColorMap.Assign(*map);
        return;
    }
    TGIFItem::Assign(source);
}

GIFVersion TGIFHeader::NeededVersion() const {
    return GlobalColorMap.Sorted() || AspectRatio() != 0 ? Version89a : Version87a;
}

}  // namespace quillon
