#include "platform/image/BitmapOrientation.h"

namespace quillon {

std::unique_ptr<Bitmap> OrientBitmap(const Bitmap& stored, int orientation) {
    const int w = stored.GetWidth(), h = stored.GetHeight();
    const bool swapped = orientation >= 5 && orientation <= 8;
    auto shown = std::make_unique<Bitmap>(swapped ? h : w, swapped ? w : h);
    for (int y = 0; y < shown->GetHeight(); ++y) {
        std::uint32_t* row = shown->ColorRow(y);
        for (int x = 0; x < shown->GetWidth(); ++x) {
            int sx = x, sy = y;  // the stored pixel shown at (x, y)
            switch (orientation) {
                case 2: sx = w - 1 - x; break;
                case 3: sx = w - 1 - x, sy = h - 1 - y; break;
                case 4: sy = h - 1 - y; break;
                case 5: sx = y, sy = x; break;
                case 6: sx = y, sy = h - 1 - x; break;
                case 7: sx = w - 1 - y, sy = h - 1 - x; break;
                case 8: sx = w - 1 - y, sy = x; break;
                default: break;
            }
            row[x] = stored.GetPixel(sx, sy);
        }
    }
    return shown;
}

}  // namespace quillon
