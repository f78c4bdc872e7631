#pragma once
// Reading primitives shared by everything that parses a GIF stream.

#include <cstddef>
#include <cstdint>

#include "platform/core/Stream.h"

namespace quillon {

// Fails with "Premature end of data" when fewer than count bytes arrive.
void ReadExact(Stream& stream, void* buffer, std::size_t count);

// Reads the next byte into value; false, leaving value alone, at the end of the stream.
bool TryReadByte(Stream& stream, std::uint8_t& value);

// Moves forward by count bytes, stopping at the end of the stream.
void SkipBytes(Stream& stream, std::size_t count);

}  // namespace quillon
