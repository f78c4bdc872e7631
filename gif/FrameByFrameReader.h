#pragma once
// Reads a GIF stream one frame at a time, for a caller that looks at each frame once (prints it,
// draws it onto a screen, writes it out): only the frame being read holds its pixels, so that a
// small file of many large frames costs the memory of one. The image keeps every frame's
// descriptor and extensions; a frame's pixels go when the next one is read.

#include <cstdint>

#include "platform/core/Stream.h"

namespace quillon {

class TGIFImage;
class TGIFSubImage;

class FrameByFrameReader {
public:
    // Reads the header into the image, which is cleared first and must outlive the reader; its
    // PixelMemoryLimit then bounds the pixels of all frames together, each counted as it is read.
    FrameByFrameReader(TGIFImage& image, Stream& stream);

    // Lets the pixels of the frame read last go and reads the next, which is added to the image;
    // null once the frames have ended (the trailer is then read). Fails as the image's reading does.
    TGIFSubImage* Next();

private:
    TGIFImage& image_;
    Stream& stream_;
    std::uint64_t decoded_ = 0;  // pixels of all frames so far
    bool ended_ = false;
};

}  // namespace quillon
