// JPEG rows through libjpeg-turbo, reduced in the decoder where the caller needs fewer pixels.
// libjpeg reports errors through error_exit, which jumps back to the small function that made
// the call; those functions hold no object with a destructor.

// jpeglib.h uses size_t and FILE without including their headers.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>

#include <csetjmp>
#include <string>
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
    bool tooManyScans;
};

[[noreturn]] void JumpBack(j_common_ptr info) { std::longjmp(reinterpret_cast<JumpingErrors*>(info->err)->jump, 1); }

// Called by libjpeg as it reads: stops at the scan after the last one allowed.
void CountScans(j_common_ptr common) {
    const auto* info = reinterpret_cast<j_decompress_ptr>(common);
    if (info->input_scan_number <= MaxJpegScans) return;
    reinterpret_cast<JumpingErrors*>(common->err)->tooManyScans = true;
    JumpBack(common);
}
// Warnings (a corrupt restart marker that the decoder gets over) are no reason to refuse the picture.
void IgnoreMessage(j_common_ptr) {}

bool Create(jpeg_decompress_struct& info, JumpingErrors& errors) {
    if (setjmp(errors.jump)) return false;
    jpeg_create_decompress(&info);
    return true;
}

// libjpeg's decoding state, freed also when the constructor of JpegRows fails.
struct JpegDecoder {
    JpegDecoder() {
        info.err = jpeg_std_error(&errors.manager);
        errors.manager.error_exit = JumpBack;
        errors.manager.output_message = IgnoreMessage;
        // Fails only where libjpeg cannot have its first memory (or is not the version built against).
        if (!Create(info, errors)) throw OutOfMemory(platmsg::OutOfMemory);
        info.mem->max_memory_to_use = JpegMemoryLimit;
        progress.progress_monitor = CountScans;
        info.progress = &progress;
    }
    // Also right after a failed creation: libjpeg then holds no memory yet.
    ~JpegDecoder() { jpeg_destroy_decompress(&info); }
    JpegDecoder(const JpegDecoder&) = delete;
    JpegDecoder& operator=(const JpegDecoder&) = delete;

    JumpingErrors errors{};
    jpeg_progress_mgr progress{};
    jpeg_decompress_struct info{};
};

// Why libjpeg stopped: a picture that needs more memory than it may have, else damage.
[[noreturn]] void Refuse(JpegDecoder& decoder) {
    if (decoder.errors.tooManyScans) throw InvalidGraphic(platmsg::JpegTooManyScans(MaxJpegScans));
    if (decoder.errors.manager.msg_code == JERR_NO_BACKING_STORE)
        throw InvalidGraphic(platmsg::PictureNeedsTooMuchMemory(JpegMemoryLimit));
    // libjpeg's own wording of the error; none when the decoder gave no error.
    if (decoder.errors.manager.msg_code == 0) throw InvalidGraphic(platmsg::InvalidBitmap);
    char reason[JMSG_LENGTH_MAX] = {};
    decoder.errors.manager.format_message(reinterpret_cast<j_common_ptr>(&decoder.info), reason);
    throw InvalidGraphic(platmsg::DamagedPicture(std::string("JPEG ") + reason));
}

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

// Print work's pictures hold ink: CMYK, or YCCK, which libjpeg turns back into CMYK.
bool HoldsInk(const jpeg_decompress_struct& info) {
    return info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
}

bool Start(JpegDecoder& decoder, std::string_view bytes, int minWidth, int minHeight) {
    jpeg_decompress_struct& info = decoder.info;
    if (setjmp(decoder.errors.jump)) return false;
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    info.scale_num = 1;
    info.scale_denom = static_cast<unsigned>(ScaleDenominator(info.image_width, info.image_height, minWidth, minHeight));
    // Four bytes a pixel either way: the ink, or RGBA with the fourth 255, as the compositing of
    // pictures with alpha takes them.
    info.out_color_space = HoldsInk(info) ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    return info.output_components == 4;
}

bool ReadOneRow(JpegDecoder& decoder, std::uint8_t* row) {
    if (setjmp(decoder.errors.jump)) return false;
    JSAMPROW rows[1] = {row};
    return jpeg_read_scanlines(&decoder.info, rows, 1) == 1;
}

// A row of ink (cyan, magenta, yellow, black a pixel) as the colours it prints on white paper,
// the plain way that needs no colour profile: each colour ink and the black let through their
// share of the light, red = (255 - cyan) x (255 - black) / 255, rounded. Adobe's programs store
// each ink inverted, 255 where there is none, and libjpeg leaves it so.
void InkRowToColours(const std::uint8_t* ink, int width, bool inverted, std::uint32_t* out) {
    const unsigned flip = inverted ? 0 : 255;
    for (int x = 0; x < width; ++x, ink += 4) {
        const unsigned black = ink[3] ^ flip;  // the light black lets through
        std::uint32_t colour = 0;
        for (int channel = 0; channel < 3; ++channel)
            colour |= (((ink[channel] ^ flip) * black + 127) / 255) << (8 * channel);
        out[x] = colour;
    }
}

class JpegRows final : public PictureRows {
public:
    JpegRows(std::string_view bytes, int minWidth, int minHeight) {
        if (bytes.size() > 0x7FFFFFFF) throw InvalidGraphic(platmsg::InvalidBitmap);
        if (!Start(decoder_, bytes, minWidth, minHeight)) Refuse(decoder_);
        const jpeg_decompress_struct& info = decoder_.info;
        width_ = static_cast<int>(info.output_width);
        height_ = static_cast<int>(info.output_height);
        ink_ = info.out_color_space == JCS_CMYK;
        inverted_ = info.saw_Adobe_marker != FALSE;
        row_.resize(std::size_t{4} * info.output_width);
    }

    void ReadRow(std::uint32_t* out) override {
        if (!ReadOneRow(decoder_, row_.data())) Refuse(decoder_);
        if (ink_) InkRowToColours(row_.data(), width_, inverted_, out);
        else CompositeRgbaRow(row_.data(), width_, 0, out);
    }

private:
    JpegDecoder decoder_;
    bool ink_ = false;
    bool inverted_ = false;
    std::vector<std::uint8_t> row_;
};

}  // namespace

std::unique_ptr<PictureRows> OpenJpegRows(std::string_view bytes, int minWidth, int minHeight) {
    return std::make_unique<JpegRows>(bytes, minWidth, minHeight);
}

}  // namespace quillon
