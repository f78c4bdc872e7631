#pragma once
// Turning bitmaps into GIF frames. TGIFImage::Assign and TGIFSubImage::Assign (declared with the
// image model) take bitmaps, frames and whole images; the steps they share are here.

#include <vector>

#include "gif/GIFSubImage.h"
#include "platform/image/Bitmap.h"

namespace quillon {

// Makes the pixels that the mask marks (non-zero) transparent: the frame's colour table is sorted
// by use, a black entry is appended for them and a graphic control extension announces it. A table
// of all 256 colours first gives up one entry (the one fewest opaque pixels use, not one of the
// owning image's ExactColors while another can go; its pixels take their nearest colour left), so
// that a transparent background is never lost. An empty table, or a mask that marks nothing,
// leaves the frame without transparency. The mask is read as it is, in any pixel format: a pixel
// is marked when its stored value is not zero.
void ApplyTransparencyMask(TGIFSubImage& frame, const Bitmap& mask);

// Whether the colour is that of one of the entries.
bool IsOneOf(TColor color, const std::vector<PaletteEntry>& entries);

// Percent of done out of total, rounded to the nearest whole number, halves to the even one.
int RoundedPercent(long long done, long long total);

}  // namespace quillon
