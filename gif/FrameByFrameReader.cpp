/*
 * Pulls frames from a stream one call at a time, between a header read on construction and a
 * trailer read after the last frame.
 */
#include "gif/FrameByFrameReader.h"

#include "gif/GIFImage.h"
#include "gif/GIFStreamIO.h"
#include "gif/GIFSubImage.h"
#include "gif/GIFTrailer.h"

namespace quillon {

FrameByFrameReader::FrameByFrameReader(TGIFImage& image, Stream& stream) : image_(image), stream_(stream) {
    image_.Clear();
    image_.Header.LoadFromStream(stream_);
}

TGIFSubImage* FrameByFrameReader::Next() {
    if (ended_) return nullptr;
    if (image_.Frames.Count() > 0) {
        TGIFSubImage& last = *image_.Frames.Frame(image_.Frames.Count() - 1);
        // Freed before the next read, so that two frames' pixels are not held together.
        last.FreeBitmap();
        last.FreeMask();
        last.FreePixels();
    }
    std::unique_ptr<TGIFSubImage> frame = ReadNextFrame(image_.Frames, stream_, decoded_);
    if (!frame) {
        ended_ = true;
        TGIFTrailer(&image_).LoadFromStream(stream_);
        return nullptr;
    }
    // Freed pixels stay counted: after two frames of 100, the third read is passed 200.
    decoded_ += frame->PixelDataSize;
    return image_.Frames.Frame(image_.Frames.Add(std::move(frame)));
}

}  // namespace quillon
