// Loads arbitrary bytes as a BMP background picture: 1 to 32 bits, bit fields, RLE4 and RLE8,
// bottom-up and top-down.

#include "fuzz/PictureFuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace std::string_view_literals;
    return quillon::fuzzing::LoadAsBackgroundPicture(data, size, "BM"sv);
}
