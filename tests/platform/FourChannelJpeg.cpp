/*
 * Encodes a buffer of ink into a JPEG file through libjpeg: it opens the file, sets up the
 * compressor, feeds it one row at a time and finishes. A failed ASSERT only returns from this
 * function, so the calling test goes on unless it checks for the failure itself.
 */
#include "tests/platform/FourChannelJpeg.h"

// jpeglib.h uses size_t and FILE without including their headers.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include <gtest/gtest.h>

#include <memory>

namespace quillon::test {

void WriteInkJpeg(const std::string& path, int width, int height, const std::vector<std::uint8_t>& ink,
                  InkCoding coding, bool adobeMarker) {
    // The row loop reads ink without bounds checks and relies on this size: 320 x 200 pixels need
    // exactly 256000 bytes.
    ASSERT_EQ(ink.size(), std::size_t{4} * static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    ASSERT_NE(file, nullptr) << path;
    // libjpeg's default error handler ends the program, which fails the test as well.
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file.get());
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    // Reads in_color_space, so that must be set first; it also resets the settings changed below.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_set_colorspace(&info, coding == InkCoding::Ycck ? JCS_YCCK : JCS_CMYK);
    // jpeg_set_colorspace turns this flag on for both codings, so it has to be overridden
    // afterwards.
    info.write_Adobe_marker = adobeMarker ? TRUE : FALSE;
    // Also after jpeg_set_colorspace, which gives YCCK's luma and black twofold sampling factors.
    for (int c = 0; c < info.num_components; ++c) info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    jpeg_start_compress(&info, TRUE);
    std::vector<std::uint8_t> row(std::size_t{4} * static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            const std::uint8_t value = ink[static_cast<std::size_t>(y) * row.size() + i];
            // Full ink, 255, is stored as 0 when inverted.
            row[i] = adobeMarker ? static_cast<std::uint8_t>(255 - value) : value;
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
}

}  // namespace quillon::test
