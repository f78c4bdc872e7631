#pragma once
// Reading primitives shared by everything that parses a GIF stream.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/core/Stream.h"

namespace quillon {

// Fails with "Premature end of data" when fewer than count bytes arrive.
void ReadExact(Stream& stream, void* buffer, std::size_t count);

// Reads the next byte into value; false, leaving value alone, at the end of the stream.
bool TryReadByte(Stream& stream, std::uint8_t& value);

// Moves forward by count bytes, stopping at the end of the stream.
void SkipBytes(Stream& stream, std::size_t count);

class TGIFImageList;
class TGIFSubImage;
// The next frame of the stream (its extensions, descriptor and pixels), for the list's image but
// not added to it; null at the trailer, at the end of the stream, or at an unknown block (with a
// warning). Frames of held pixels came before it: together with it they may not pass the image's
// PixelMemoryLimit.
std::unique_ptr<TGIFSubImage> ReadNextFrame(TGIFImageList& list, Stream& stream, std::uint64_t held);

}  // namespace quillon
