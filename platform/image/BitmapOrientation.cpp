/*
 * Finds the stored pixel for a shown one by flipping or swapping coordinates.
 */
#include "platform/image/BitmapOrientation.h"

namespace quillon {

StoredPoint StoredPixel(int orientation, long long w, long long h, long long x, long long y) {
    switch (orientation) {
        case 2: return {w - 1 - x, y};
        case 3: return {w - 1 - x, h - 1 - y};
        case 4: return {x, h - 1 - y};
        case 5: return {y, x};
        // Stored 4 x 3: shown (0, 0) comes from stored (0, 2).
        case 6: return {y, h - 1 - x};
        case 7: return {w - 1 - y, h - 1 - x};
        case 8: return {w - 1 - y, x};
        default: return {x, y};
    }
}

}  // namespace quillon
