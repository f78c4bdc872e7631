#pragma once
// Turning a picture the way its EXIF orientation tag asks, as picture viewers show it.

#include <memory>

#include "platform/image/Bitmap.h"

namespace quillon {

// The bitmap as displayed for EXIF orientation 1 to 8: 2 mirrors left-right, 3 turns half
// round, 4 mirrors top-bottom, 5 transposes, 6 turns a quarter clockwise, 7 transverses, 8 turns
// a quarter anticlockwise. Orientations 5 to 8 swap width and height.
std::unique_ptr<Bitmap> OrientBitmap(const Bitmap& stored, int orientation);

}  // namespace quillon
