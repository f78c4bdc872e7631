// PLACEHOLDER until bitmap import lands in this session: the platform's default assignment.
#include "gif/GIFImage.h"
#include "gif/GIFSubImage.h"

namespace quillon {

void TGIFImage::Assign(const Persistent& source) { Graphic::Assign(source); }
void TGIFSubImage::Assign(const Persistent& source) { TGIFItem::Assign(source); }

}  // namespace quillon
