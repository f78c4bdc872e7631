/*
 * Turns a version into its signature text and passes an item's warnings to its image, dropping
 * them when it has none.
 */
#include "gif/GIFItem.h"

#include "gif/GIFImage.h"

namespace quillon {

const char* VersionSignature(GIFVersion version) {
    switch (version) {
        case Version87a: return "87a";
        case Version89a: return "89a";
        default: return "";
    }
}

void TGIFItem::ReportWarning(std::uint8_t severity, const std::string& message) const {
    if (OwnerImage) OwnerImage->DispatchWarning(this, severity, message);
}

}  // namespace quillon
