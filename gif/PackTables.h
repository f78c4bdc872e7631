#pragma once
// The colour tables of a finished image made as small as its pixels allow: a table holds only
// the colours its frames use (the file rounds it up to a power of two, and the pixels are coded
// with the code size that size needs), in the order that codes the image in the fewest bytes.

#include <cstdint>
#include <vector>

#include "gif/GIFImage.h"

namespace quillon {

// Each frame's own table keeps the colours the frame uses, the most used first. A table that
// frames share is ordered so that the colours most frames use come first: a frame coded with the
// fewest bits its own indices need (TGIFSubImage::ShortestCodes) then needs fewer of them; the
// order by use is kept where it codes shorter. Pixels and transparent indices follow the entries.
void PackColourTables(TGIFImage& image);

// How many pixels use each entry of a map, and in how many frames.
struct EntryUse {
    std::vector<std::int64_t> Pixels, Frames;
};
EntryUse CountEntryUse(TGIFImage& image, TGIFColorMap& map);

// The bytes of the image as a GIF stream.
std::int64_t EncodedImageSize(TGIFImage& image);

}  // namespace quillon
