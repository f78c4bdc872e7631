// Loads arbitrary bytes as a PNG background picture: any colour type, depth and interlacing.

#include "fuzz/PictureFuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace std::string_view_literals;
    return quillon::fuzzing::LoadAsBackgroundPicture(data, size, "\x89PNG\r\n\x1A\n"sv);
}
