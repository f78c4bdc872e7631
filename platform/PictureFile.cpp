/*
 * Turns a BMP, PNG or JPEG file into a Bitmap. LoadPicture reads the whole file and hands the
 * bytes to DecodePicture, which goes by their signature, offers a BMP to the run-length decoder
 * first and leaves the rest to stb_image. The size in the header is held against maxPixels before
 * stb_image unpacks any pixels.
 */
#include "platform/PictureFile.h"

#include <stb_image.h>

#include <filesystem>

#include "platform/Errors.h"
#include "platform/PlatformMessages.h"
#include "platform/Stream.h"

namespace quillon {

namespace {

// Larger files are refused unread: no picture of an acceptable size needs them, and a device
// that never ends must not be read forever.
constexpr std::size_t MaxFileBytes = std::size_t{1} << 30;

struct StbDeleter {
    void operator()(stbi_uc* pixels) const { stbi_image_free(pixels); }
};

bool StartsWith(std::string_view bytes, std::string_view signature) { return bytes.substr(0, signature.size()) == signature; }

std::string ReadAll(const std::string& fileName) {
    FileStream file(fileName, FileMode::OpenRead);
    std::string bytes;
    char chunk[65536];
    for (;;) {
        const std::size_t n = file.Read(chunk, sizeof chunk);
        if (n == 0) return bytes;
        // Tested before the append, so the buffer stays within the limit; a file of exactly that
        // size still passes.
        if (bytes.size() + n > MaxFileBytes) throw InvalidGraphic(platmsg::InvalidBitmap);
        bytes.append(chunk, n);
    }
}

}  // namespace

bool PictureFileExists(const std::string& fileName) {
    std::error_code error;
    const auto status = std::filesystem::status(fileName, error);
    return !error && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

std::unique_ptr<Bitmap> LoadPicture(const std::string& fileName, std::uint64_t maxPixels) {
    return DecodePicture(ReadAll(fileName), maxPixels);
}

std::unique_ptr<Bitmap> DecodePicture(std::string_view bytes, std::uint64_t maxPixels) {
    // Only the three kinds we promise reach the decoder library, which reads many more.
    const bool bmp = StartsWith(bytes, "BM");
    if (!bmp && !StartsWith(bytes, "\x89PNG\r\n\x1A\n") && !StartsWith(bytes, "\xFF\xD8\xFF")) {
        throw InvalidGraphic(platmsg::InvalidBitmap);
    }
    if (bmp) {
        // A null result means the run-length decoder did not take the file, which then goes on to
        // stb_image.
        if (auto rle = DecodeRleBitmap(bytes, maxPixels)) return rle;
    }
    // stb_image takes the length as an int, so a longer buffer must stop before the cast below.
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) throw InvalidGraphic(platmsg::InvalidBitmap);
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    const bool known = stbi_info_from_memory(data, length, &width, &height, &channels);
    // The library reports a top-down BMP's height as the negative number the file stores.
    if (bmp && height < 0 && height != INT32_MIN) height = -height;
    // A stored height of INT32_MIN has no positive counterpart, stays negative above and is
    // refused here.
    if (!known || width <= 0 || height <= 0) {
        throw InvalidGraphic(platmsg::InvalidBitmap);
    }
    // Multiplied in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and pass.
    if (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > maxPixels) {
        throw InvalidGraphic(platmsg::BitmapTooLarge(width, height));
    }
    std::unique_ptr<stbi_uc, StbDeleter> pixels(stbi_load_from_memory(data, length, &width, &height, &channels, 3));
    if (!pixels) throw InvalidGraphic(platmsg::InvalidBitmap);

    auto bitmap = std::make_unique<Bitmap>(width, height);
    const stbi_uc* source = pixels.get();
    for (int y = 0; y < height; ++y) {
        std::uint32_t* row = bitmap->ColorRow(y);
        for (int x = 0; x < width; ++x, source += 3) {
            // Red goes into the lowest byte: the bytes 0x11, 0x22, 0x33 become 0x332211.
            row[x] = source[0] | (std::uint32_t{source[1]} << 8) | (std::uint32_t{source[2]} << 16);
        }
    }
    return bitmap;
}

}  // namespace quillon
