// Loads arbitrary bytes as a GIF image. A load may succeed or fail with a GIFException; any
// other exception, crash, sanitizer report or run-away memory is a finding.

#include <cstdint>
#include <vector>

#include "gif/GIFImage.h"
#include "platform/core/Stream.h"
#include "reduce/GIFException.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quillon;
    MemoryStream stream(std::vector<std::uint8_t>(data, data + size));
    TGIFImage image;
    // Smaller than the default so that runs stay fast; what is tested is that the limit holds.
    image.PixelMemoryLimit = std::uint64_t{1} << 24;
    try {
        image.LoadFromStream(stream);
    } catch (const GIFException&) {
    }
    return 0;
}
