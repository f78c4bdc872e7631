#pragma once
// Decoding of one frame's image data: the LZW minimum code size byte, the data sub-blocks and
// the block terminator (GIF89a section 22 and appendix F).

#include "platform/core/Stream.h"

namespace quillon {

class TGIFSubImage;

// The largest minimum code size accepted. Larger ones would need codes wider than the 12 bits
// the 4096-entry tables are made for.
inline constexpr int MaxLZWCodeSize = 11;

// Allocates the frame's pixels (Width x Height of its descriptor) and fills them from the image
// data at the stream's position, in interlaced row order when the frame is interlaced. Pixels
// the data does not reach keep the fill value: the transparent index when the frame has
// transparency, else 0. On return the stream stands after the data's terminator, or where the
// data ended. Short or cut data is reported as warnings; a code size above MaxLZWCodeSize fails
// with "Unsupported LZW code size" and a string table that refers to itself with "Circular
// decoder table entry".
void DecodeFrame(TGIFSubImage& frame, Stream& stream);

}  // namespace quillon
