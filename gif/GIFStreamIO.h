#pragma once
// Reading primitives shared by everything that parses a GIF stream.

#include <cstddef>
#include <cstdint>

#include "platform/Stream.h"

namespace quillon {

// Fails with "Premature end of data" when fewer than count bytes arrive.
void ReadExact(Stream& stream, void* buffer, std::size_t count);

}  // namespace quillon
