// PLACEHOLDER until the reader lands in this session: every load fails.
#include "gif/ExtensionRegistry.h"
#include "gif/GIFException.h"
#include "gif/GIFExtension.h"
#include "gif/GIFHeader.h"
#include "gif/GIFImage.h"
#include "gif/GIFList.h"
#include "gif/GIFSubImage.h"
#include "gif/GIFTrailer.h"

namespace quillon {

namespace {
[[noreturn]] void NotYet() { throw GIFException("GIF reading is not available"); }
}  // namespace

const TGIFExtensionClass* ResolveApplicationSubclass(const TGIFExtensionClass&, Stream&) { NotYet(); }
void TGIFImage::LoadFromStream(Stream&) { NotYet(); }
void TGIFHeader::LoadFromStream(Stream&) { NotYet(); }
void TGIFImageList::LoadFromStream(Stream&, Object*) { NotYet(); }
void TGIFExtensionList::LoadFromStream(Stream&, Object*) { NotYet(); }
void TGIFSubImage::LoadFromStream(Stream&) { NotYet(); }
void TGIFTrailer::LoadFromStream(Stream&) { NotYet(); }
void TGIFGraphicControlExtension::LoadFromStream(Stream&) { NotYet(); }
void TGIFPlainTextExtension::LoadFromStream(Stream&) { NotYet(); }
void TGIFCommentExtension::LoadFromStream(Stream&) { NotYet(); }
void TGIFApplicationExtension::LoadFromStream(Stream&) { NotYet(); }
void TGIFAppExtNSLoop::ReadPayload(Stream&) { NotYet(); }
void TGIFUnknownAppExtension::ReadPayload(Stream&) { NotYet(); }

}  // namespace quillon
