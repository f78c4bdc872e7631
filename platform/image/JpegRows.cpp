// JPEG rows through libjpeg-turbo, reduced in the decoder where the caller needs fewer pixels.
// libjpeg reports errors through error_exit, which jumps back to the small function that made
// the call; those functions hold no object with a destructor.

// jpeglib.h uses size_t and FILE without including their headers.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include <csetjmp>
#include <vector>

#include "platform/core/CoreMessages.h"
#include "platform/core/Errors.h"
#include "platform/image/AlphaComposite.h"
#include "platform/image/ImageMessages.h"
#include "platform/image/PictureRows.h"

namespace quillon {

namespace {

struct JumpingErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void JumpBack(j_common_ptr info) { std::longjmp(reinterpret_cast<JumpingErrors*>(info->err)->jump, 1); }
// Warnings (a corrupt restart marker that the decoder gets over) are no reason to refuse the picture.
void IgnoreMessage(j_common_ptr) {}

// The largest reduction (8, 4 or 2 to 1) that keeps at least the pixels asked for.
int ScaleDenominator(std::uint32_t width, std::uint32_t height, int minWidth, int minHeight) {
    for (const int denominator : {8, 4, 2}) {
        const auto reduced = [denominator](std::uint32_t size) { return (size + denominator - 1) / denominator; };
        if (minWidth > 0 && minHeight > 0 && reduced(width) >= static_cast<std::uint32_t>(minWidth) &&
            reduced(height) >= static_cast<std::uint32_t>(minHeight))
            return denominator;
    }
    return 1;
}

bool Start(jpeg_decompress_struct& info, JumpingErrors& errors, std::string_view bytes, int minWidth, int minHeight) {
    if (setjmp(errors.jump)) return false;
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    info.scale_num = 1;
    info.scale_denom = static_cast<unsigned>(ScaleDenominator(info.image_width, info.image_height, minWidth, minHeight));
    // Four bytes a pixel, the fourth 255, as the compositing of pictures with alpha takes them.
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    return info.output_components == 4;
}

bool ReadOneRow(jpeg_decompress_struct& info, JumpingErrors& errors, std::uint8_t* row) {
    if (setjmp(errors.jump)) return false;
    JSAMPROW rows[1] = {row};
    return jpeg_read_scanlines(&info, rows, 1) == 1;
}

class JpegRows final : public PictureRows {
public:
    JpegRows(std::string_view bytes, int minWidth, int minHeight) {
        info_.err = jpeg_std_error(&errors_.manager);
        errors_.manager.error_exit = JumpBack;
        errors_.manager.output_message = IgnoreMessage;
        jpeg_create_decompress(&info_);
        created_ = true;
        if (bytes.size() > 0x7FFFFFFF || !Start(info_, errors_, bytes, minWidth, minHeight))
            throw InvalidGraphic(platmsg::InvalidBitmap);
        width_ = static_cast<int>(info_.output_width);
        height_ = static_cast<int>(info_.output_height);
        row_.resize(std::size_t{4} * info_.output_width);
    }
    ~JpegRows() override {
        if (created_) jpeg_destroy_decompress(&info_);
    }
    JpegRows(const JpegRows&) = delete;
    JpegRows& operator=(const JpegRows&) = delete;

    void ReadRow(std::uint32_t* out) override {
        if (!ReadOneRow(info_, errors_, row_.data())) throw InvalidGraphic(platmsg::InvalidBitmap);
        CompositeRgbaRow(row_.data(), width_, 0, out);
    }

private:
    JumpingErrors errors_{};
    jpeg_decompress_struct info_{};
    bool created_ = false;
    std::vector<std::uint8_t> row_;
};

}  // namespace

std::unique_ptr<PictureRows> OpenJpegRows(std::string_view bytes, int minWidth, int minHeight) {
    return std::make_unique<JpegRows>(bytes, minWidth, minHeight);
}

}  // namespace quillon
