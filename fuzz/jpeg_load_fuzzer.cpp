// Loads arbitrary bytes as a JPEG background picture: baseline or progressive, grey, colour or
// CMYK, with or without an EXIF orientation, which turns the picture before it is sampled.

#include "fuzz/PictureFuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace std::string_view_literals;
    return quillon::fuzzing::LoadAsBackgroundPicture(data, size, "\xFF\xD8\xFF"sv);
}
