#pragma once
// Feeds giflib from a file held in memory, so that the peer's timings, like ours, leave out disk reads.

#include <gif_lib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace quillon::bench {

struct MemorySource {
    const std::vector<std::uint8_t>* bytes;
    std::size_t position;
};

// giflib's input function: the GifFileType's UserData is a MemorySource.
inline int ReadFromMemory(GifFileType* gif, GifByteType* buffer, int count) {
    auto* source = static_cast<MemorySource*>(gif->UserData);
    const std::size_t n = std::min(static_cast<std::size_t>(count), source->bytes->size() - source->position);
    std::memcpy(buffer, source->bytes->data() + source->position, n);
    source->position += n;
    return static_cast<int>(n);
}

}  // namespace quillon::bench
