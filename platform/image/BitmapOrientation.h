#pragma once
// Turning a picture the way its EXIF orientation tag asks, as picture viewers show it.

namespace quillon {

struct StoredPoint {
    long long x = 0;
    long long y = 0;
};

// The stored pixel shown at (x, y) for EXIF orientation 1 to 8, in a picture stored width x
// height: 2 mirrors left-right, 3 turns half round, 4 mirrors top-bottom, 5 transposes, 6 turns a
// quarter clockwise, 7 transverses, 8 turns a quarter anticlockwise. Orientations 5 to 8 swap
// width and height, so that the stored x follows the shown y and the stored y the shown x.
StoredPoint StoredPixel(int orientation, long long width, long long height, long long x, long long y);

// True for the orientations 5 to 8, which swap width and height.
inline bool SwapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }

}  // namespace quillon
