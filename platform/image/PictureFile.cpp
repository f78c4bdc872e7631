#include "platform/image/PictureFile.h"

#include <stb_image.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "platform/image/AlphaComposite.h"
#include "platform/image/BitmapOrientation.h"
#include "platform/core/Errors.h"
#include "platform/image/PictureHeader.h"
#include "platform/core/CoreMessages.h"
#include "platform/image/ImageMessages.h"
#include "platform/core/Stream.h"
#include "platform/core/SystemReason.h"

namespace quillon {

namespace {

// Larger files are refused unread: no picture of an acceptable size needs them.
constexpr std::size_t MaxFileBytes = std::size_t{1} << 30;

struct StbDeleter {
    void operator()(stbi_uc* pixels) const { stbi_image_free(pixels); }
};

// The first bytes hold every header we read, except a JPEG's behind large metadata.
constexpr std::size_t HeaderBytes = 1 << 16;

// Appends the file's next bytes until it ends or bytes holds limit bytes.
void ReadMore(FileStream& file, std::string& bytes, std::size_t limit) {
    char chunk[65536];
    while (bytes.size() < limit) {
        const std::size_t n = file.Read(chunk, std::min(sizeof chunk, limit - bytes.size()));
        if (n == 0) return;
        bytes.append(chunk, n);
    }
}

std::unique_ptr<Bitmap> DecodeWithLibrary(std::string_view bytes, std::uint32_t matte) {
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) throw InvalidGraphic(platmsg::InvalidBitmap);
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    int width = 0, height = 0, channels = 0;
    std::unique_ptr<stbi_uc, StbDeleter> pixels(
        stbi_load_from_memory(data, static_cast<int>(bytes.size()), &width, &height, &channels, 4));
    if (!pixels) throw InvalidGraphic(platmsg::InvalidBitmap);
    auto bitmap = std::make_unique<Bitmap>(width, height);
    const stbi_uc* source = pixels.get();
    for (int y = 0; y < height; ++y, source += std::size_t{4} * static_cast<std::size_t>(width)) {
        CompositeRgbaRow(source, width, matte, bitmap->ColorRow(y));
    }
    return bitmap;
}

}  // namespace

bool PictureFileExists(const std::string& fileName) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(fileName, error);
    if (!error) return std::filesystem::exists(status);
    return error != std::errc::no_such_file_or_directory && error != std::errc::not_a_directory;
}

std::unique_ptr<Bitmap> LoadPicture(const std::string& fileName, std::uint64_t maxPixels, std::uint32_t matte) {
    // A device, a FIFO or a folder is refused before it is opened: reading one could block or
    // never end.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(fileName, error);
    if (error) throw FileOpenError(platmsg::CannotOpenFile(fileName, SystemReason(error.value())));
    if (!std::filesystem::is_regular_file(status)) {
        throw FileOpenError(platmsg::CannotOpenFile(fileName, platmsg::NotARegularFile));
    }
    FileStream file(fileName, FileMode::OpenRead);
    std::string bytes;
    ReadMore(file, bytes, HeaderBytes);
    std::optional<PictureHeader> header = ReadPictureHeader(bytes);
    if (!header) {
        ReadMore(file, bytes, MaxFileBytes);
        header = ReadPictureHeader(bytes);
        if (!header) throw InvalidGraphic(platmsg::InvalidBitmap);
    }
    CheckPictureSize(*header, maxPixels);
    ReadMore(file, bytes, MaxFileBytes + 1);
    if (bytes.size() > MaxFileBytes) throw InvalidGraphic(platmsg::InvalidBitmap);
    return DecodePicture(bytes, maxPixels, matte);
}

std::unique_ptr<Bitmap> DecodePicture(std::string_view bytes, std::uint64_t maxPixels, std::uint32_t matte) {
    const std::optional<PictureHeader> header = ReadPictureHeader(bytes);
    if (!header) throw InvalidGraphic(platmsg::InvalidBitmap);
    CheckPictureSize(*header, maxPixels);
    if (bytes.size() < header->minimumBytes) throw InvalidGraphic(platmsg::InvalidBitmap);  // rows cut off
    std::unique_ptr<Bitmap> bitmap;
    if (header->kind == PictureHeader::Kind::Bmp) bitmap = DecodeRleBitmap(bytes, maxPixels);
    if (!bitmap) bitmap = DecodeWithLibrary(bytes, matte);
    return header->orientation == 1 ? std::move(bitmap) : OrientBitmap(*bitmap, header->orientation);
}

}  // namespace quillon
