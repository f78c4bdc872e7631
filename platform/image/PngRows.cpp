// PNG rows through libpng. libpng reports errors by longjmp; every call that may fail runs in a
// small function that holds the jump target and no object with a destructor.

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/CoreMessages.h"
#include "platform/core/Errors.h"
#include "platform/image/AlphaComposite.h"
#include "platform/image/ImageMessages.h"
#include "platform/image/PictureRows.h"

namespace quillon {

namespace {

struct Cursor {
    std::string_view bytes;
    std::size_t at = 0;
};

void ReadBytes(png_structp png, png_bytep out, png_size_t count) {
    auto* cursor = static_cast<Cursor*>(png_get_io_ptr(png));
    if (count > cursor->bytes.size() - cursor->at) png_error(png, platmsg::FileEndsEarly);
    std::memcpy(out, cursor->bytes.data() + cursor->at, count);
    cursor->at += count;
}

// Warnings (a bad CRC in an ancillary chunk, say) are no reason to refuse the picture.
void IgnoreWarning(png_structp, png_const_charp) {}

// libpng's reason for an error, kept for the message instead of printed on its own line.
struct PngReason {
    char text[256];
};

[[noreturn]] void KeepReason(png_structp png, png_const_charp message) {
    auto* reason = static_cast<PngReason*>(png_get_error_ptr(png));
    std::snprintf(reason->text, sizeof reason->text, "%s", message != nullptr ? message : "");
    png_longjmp(png, 1);
}

// Reads the header and sets the transforms that give 8-bit RGBA rows; false on a damaged file.
bool StartReading(png_structp png, png_infop info, png_uint_32& width, png_uint_32& height, int& passes) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    int depth = 0, colourType = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colourType, &interlace, nullptr, nullptr);
    png_set_strip_16(png);
    png_set_packing(png);
    if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colourType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (!(colourType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    passes = interlace != PNG_INTERLACE_NONE ? png_set_interlace_handling(png) : 1;
    png_read_update_info(png, info);
    return png_get_rowbytes(png, info) == std::size_t{4} * width;
}

bool ReadOneRow(png_structp png, png_bytep row) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_row(png, row, nullptr);
    return true;
}

// Runs every pass of an interlaced picture over all its rows. The rows listed in kept (count of
// them, ascending) build up in keptRows, one after another; the others go to scratch.
bool ReadPasses(png_structp png, int passes, png_uint_32 height, const long long* kept, std::size_t count,
                png_bytep keptRows, png_bytep scratch, std::size_t rowBytes) {
    if (setjmp(png_jmpbuf(png))) return false;
    for (int pass = 0; pass < passes; ++pass) {
        std::size_t k = 0;
        for (png_uint_32 y = 0; y < height; ++y) {
            const bool keep = k < count && kept[k] == static_cast<long long>(y);
            png_read_row(png, keep ? keptRows + rowBytes * k++ : scratch, nullptr);
        }
    }
    return true;
}

// libpng's reading state, freed also when the constructor of PngRows fails.
struct PngHandles {
    PngHandles() {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reason, KeepReason, IgnoreWarning);
        if (png != nullptr) info = png_create_info_struct(png);
        if (info == nullptr) {
            // A constructor that fails runs no destructor.
            png_destroy_read_struct(&png, nullptr, nullptr);
            throw OutOfMemory(platmsg::OutOfMemory);
        }
    }
    ~PngHandles() { png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr); }
    PngHandles(const PngHandles&) = delete;
    PngHandles& operator=(const PngHandles&) = delete;

    // Refuses the picture with libpng's reason, if it gave one.
    [[noreturn]] void Refuse() const {
        if (reason.text[0] == '\0') throw InvalidGraphic(platmsg::InvalidBitmap);
        throw InvalidGraphic(platmsg::DamagedPicture(std::string("PNG ") + reason.text));
    }

    PngReason reason{};
    png_structp png = nullptr;
    png_infop info = nullptr;
};

class PngRows final : public PictureRows {
public:
    PngRows(std::string_view bytes, std::uint32_t matte) : cursor_{bytes}, matte_(matte) {
        png_structp png_ = handles_.png;
        png_infop info_ = handles_.info;
        // The size was checked against the caller's limit from the header; libpng's own limits
        // would only refuse sizes that this program accepts.
        png_set_user_limits(png_, 0x7FFFFFFF, 0x7FFFFFFF);
        png_set_read_fn(png_, &cursor_, ReadBytes);
        png_uint_32 width = 0, height = 0;
        if (!StartReading(png_, info_, width, height, passes_)) handles_.Refuse();
        if (width > 0x7FFFFFFF || height > 0x7FFFFFFF) throw InvalidGraphic(platmsg::InvalidBitmap);
        width_ = static_cast<int>(width);
        height_ = static_cast<int>(height);
        row_.resize(std::size_t{4} * width);
    }

    void WillRead(const std::vector<long long>& rows) override { wanted_ = rows; }

    void ReadRow(std::uint32_t* out) override {
        const std::uint8_t* rgba = row_.data();
        if (passes_ > 1) {
            rgba = KeptRow(next_++);
        } else if (!ReadOneRow(handles_.png, row_.data())) {
            handles_.Refuse();
        }
        CompositeRgbaRow(rgba, width_, matte_, out);
    }

    void SkipRow(std::uint32_t*) override {
        if (passes_ > 1) ++next_;
        else if (!ReadOneRow(handles_.png, row_.data())) handles_.Refuse();
    }

private:
    // An interlaced picture has its rows only once every pass is read: on the first row wanted,
    // all passes are decoded, keeping the rows the caller said it will read.
    const std::uint8_t* KeptRow(long long y) {
        if (!decoded_) {
            kept_.resize(row_.size() * wanted_.size());
            if (!ReadPasses(handles_.png, passes_, static_cast<png_uint_32>(height_), wanted_.data(), wanted_.size(),
                            kept_.data(), row_.data(), row_.size()))
                handles_.Refuse();
            decoded_ = true;
        }
        while (keptAt_ < wanted_.size() && wanted_[keptAt_] < y) ++keptAt_;
        if (keptAt_ == wanted_.size() || wanted_[keptAt_] != y) throw InvalidGraphicOperation(platmsg::ScanLineOutOfRange);
        return kept_.data() + row_.size() * keptAt_;
    }

    PngHandles handles_;
    Cursor cursor_;
    std::uint32_t matte_;
    int passes_ = 1;
    std::vector<std::uint8_t> row_;
    long long next_ = 0;
    // An interlaced picture only: the rows the caller will read, ascending, and their pixels.
    std::vector<long long> wanted_;
    bool decoded_ = false;
    std::vector<std::uint8_t> kept_;
    std::size_t keptAt_ = 0;
};

}  // namespace

std::unique_ptr<PictureRows> OpenPngRows(std::string_view bytes, std::uint32_t matte) {
    return std::make_unique<PngRows>(bytes, matte);
}

}  // namespace quillon
