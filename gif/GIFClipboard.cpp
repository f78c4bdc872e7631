// The image's side of copying and pasting: GIF streams and bitmaps in memory.
#include "gif/GIFMessages.h"
#include "reduce/GIFException.h"
#include "gif/GIFImage.h"
#include "platform/core/Stream.h"

namespace quillon {

// An empty image leaves data untouched; otherwise data receives both the GIF stream and a rendered
// picture with its palette.
void TGIFImage::SaveToClipboardFormat(ClipboardData& data) {
    if (GetEmpty()) return;
    MemoryStream stream;
    SaveToStream(stream);
    Bitmap* rendered = RenderedBitmap();
    data.Format = GifClipboardFormat;
    data.Bytes = std::move(stream.Bytes());
    data.Picture = std::make_unique<Bitmap>();
    // RenderedBitmap returns the image's own cached bitmap, so its content is assigned to a new
    // one that data owns.
    data.Picture->Assign(*rendered);
    data.PictureColors = rendered->CopyPalette();
}

void TGIFImage::LoadFromClipboardFormat(const ClipboardData& data) {
    // Empty bytes are refused before the format is looked at, with the image still unchanged.
    if (data.Bytes.empty()) throw GIFException(gifmsg::UnsupportedClipboardFormat);
    MemoryStream stream(data.Bytes);
    if (data.Format == GifClipboardFormat) {
        LoadFromStream(stream);
    } else if (data.Format == BitmapClipboardFormat) {
        Bitmap bitmap;
        bitmap.LoadFromStream(stream);
        Assign(bitmap);
    } else {
        throw GIFException(gifmsg::UnsupportedClipboardFormat);
    }
}

}  // namespace quillon
