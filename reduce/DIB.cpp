/*
 * Sets a bitmap's pixel format in place, which a reader does as it is made, before giving any row.
 */
#include "reduce/DIB.h"

namespace quillon {

PixelFormat BitmapFormat(const Bitmap& bitmap) { return bitmap.GetPixelFormat(); }
void SetBitmapFormat(Bitmap& bitmap, PixelFormat format) { bitmap.SetPixelFormat(format); }

TDIBReader::TDIBReader(Bitmap& bitmap, PixelFormat format) : TDIB(bitmap, format) { SetBitmapFormat(bitmap, format); }

}  // namespace quillon
