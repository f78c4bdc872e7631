#pragma once
// What a picture hands to, or takes from, a clipboard. The window code moves it to and from the
// system clipboard; nothing here needs a display.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/image/Bitmap.h"
#include "platform/image/Palette.h"

namespace quillon {

// The format of a GIF stream on the clipboard, registered under this name.
inline constexpr const char* GifClipboardFormat = "GIF Image";
// The format of a bitmap on the clipboard: a Windows bitmap file.
inline constexpr const char* BitmapClipboardFormat = "Bitmap";

struct ClipboardData {
    std::string Format;               // GifClipboardFormat, BitmapClipboardFormat or another name
    std::vector<std::uint8_t> Bytes;  // the data in that format
    // The same picture for programs that take only bitmaps, and its palette; either may be null.
    std::unique_ptr<Bitmap> Picture;
    PaletteHandle PictureColors;
};

}  // namespace quillon
