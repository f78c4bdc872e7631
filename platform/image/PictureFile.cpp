#include "platform/image/PictureFile.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "platform/core/CoreMessages.h"
#include "platform/core/Errors.h"
#include "platform/core/Stream.h"
#include "platform/core/SystemReason.h"
#include "platform/image/BitmapOrientation.h"
#include "platform/image/ImageMessages.h"
#include "platform/image/PictureHeader.h"
#include "platform/image/PictureRows.h"

namespace quillon {

namespace {

// Larger files are refused unread: no picture of an acceptable size needs them.
constexpr std::size_t MaxFileBytes = std::size_t{1} << 30;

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

// The whole file, once its header has passed the size check.
std::string ReadPictureFile(const std::string& fileName, std::uint64_t maxPixels) {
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
    return bytes;
}

// Every pixel of the picture, once.
PictureSamples EverySample(int width, int height) {
    PictureSamples samples{std::vector<int>(static_cast<std::size_t>(width)), std::vector<int>(static_cast<std::size_t>(height))};
    for (int x = 0; x < width; ++x) samples.columns[static_cast<std::size_t>(x)] = x;
    for (int y = 0; y < height; ++y) samples.rows[static_cast<std::size_t>(y)] = y;
    return samples;
}

// The rows of the picture in the bytes; a JPEG reduced while it keeps minWidth x minHeight.
std::unique_ptr<PictureRows> OpenRows(const PictureHeader& header, std::string_view bytes, std::uint64_t maxPixels,
                                      std::uint32_t matte, int minWidth, int minHeight) {
    switch (header.kind) {
        case PictureHeader::Kind::Png: return OpenPngRows(bytes, matte);
        case PictureHeader::Kind::Jpeg: return OpenJpegRows(bytes, minWidth, minHeight);
        case PictureHeader::Kind::Bmp: break;
    }
    std::unique_ptr<Bitmap> bitmap = DecodeRleBitmap(bytes, maxPixels);
    if (!bitmap) {
        // The last row may lack its padding; the bitmap reader wants whole rows.
        std::vector<std::uint8_t> padded(bytes.begin(), bytes.end());
        padded.resize(padded.size() + 3, 0);
        MemoryStream stream(std::move(padded));
        bitmap = std::make_unique<Bitmap>();
        bitmap->LoadFromStream(stream);
    }
    return BitmapRows(std::move(bitmap));
}

// One output line (a row, or for a picture turned by 5 to 8 a column) and the stored row it takes.
struct LineSource {
    long long storedRow;
    int line;
};

}  // namespace

std::unique_ptr<Bitmap> DecodePictureSampled(std::string_view bytes, std::uint64_t maxPixels, std::uint32_t matte,
                                             const SampleChooser& choose) {
    const std::optional<PictureHeader> header = ReadPictureHeader(bytes);
    if (!header) throw InvalidGraphic(platmsg::InvalidBitmap);
    CheckPictureSize(*header, maxPixels);
    if (bytes.size() < header->minimumBytes) throw InvalidGraphic(platmsg::InvalidBitmap);  // rows cut off
    const int orientation = header->orientation;
    const bool swapped = SwapsSides(orientation);
    const long long storedWidth = header->width, storedHeight = header->height;
    const PictureSamples samples = choose(static_cast<int>(swapped ? storedHeight : storedWidth),
                                          static_cast<int>(swapped ? storedWidth : storedHeight));
    auto result = std::make_unique<Bitmap>(static_cast<int>(samples.columns.size()), static_cast<int>(samples.rows.size()));
    if (result->GetEmpty()) return result;

    // Along the stored rows' direction: the output columns (rows when turned); across them, one
    // stored row per output row (column when turned).
    const std::vector<int>& along = swapped ? samples.rows : samples.columns;
    const std::vector<int>& across = swapped ? samples.columns : samples.rows;
    const std::unique_ptr<PictureRows> rows =
        OpenRows(*header, bytes, maxPixels, matte, static_cast<int>(along.size()), static_cast<int>(across.size()));
    const auto stored = [&](int alongIndex, int acrossIndex) {
        return swapped ? StoredPixel(orientation, storedWidth, storedHeight, acrossIndex, alongIndex)
                       : StoredPixel(orientation, storedWidth, storedHeight, alongIndex, acrossIndex);
    };
    std::vector<int> columnInRow(along.size());
    for (std::size_t i = 0; i < along.size(); ++i)
        columnInRow[i] = static_cast<int>(stored(along[i], 0).x * rows->Width() / storedWidth);
    std::vector<LineSource> lines(across.size());
    for (std::size_t i = 0; i < across.size(); ++i)
        lines[i] = {stored(0, across[i]).y * rows->Height() / storedHeight, static_cast<int>(i)};
    std::sort(lines.begin(), lines.end(), [](const LineSource& a, const LineSource& b) { return a.storedRow < b.storedRow; });

    std::vector<std::uint32_t> row(static_cast<std::size_t>(rows->Width()));
    std::size_t next = 0;
    for (long long y = 0; y < rows->Height() && next < lines.size(); ++y) {
        rows->ReadRow(row.data());
        for (; next < lines.size() && lines[next].storedRow == y; ++next) {
            for (std::size_t i = 0; i < along.size(); ++i) {
                const std::uint32_t colour = row[static_cast<std::size_t>(columnInRow[i])];
                if (swapped) result->ColorRow(static_cast<int>(i))[lines[next].line] = colour;
                else result->ColorRow(lines[next].line)[i] = colour;
            }
        }
    }
    return result;
}

std::unique_ptr<Bitmap> LoadPictureSampled(const std::string& fileName, std::uint64_t maxPixels, std::uint32_t matte,
                                           const SampleChooser& choose) {
    const std::string bytes = ReadPictureFile(fileName, maxPixels);
    return DecodePictureSampled(bytes, maxPixels, matte, choose);
}


bool PictureFileExists(const std::string& fileName) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(fileName, error);
    if (!error) return std::filesystem::exists(status);
    return error != std::errc::no_such_file_or_directory && error != std::errc::not_a_directory;
}

std::unique_ptr<Bitmap> LoadPicture(const std::string& fileName, std::uint64_t maxPixels, std::uint32_t matte) {
    return LoadPictureSampled(fileName, maxPixels, matte, EverySample);
}

std::unique_ptr<Bitmap> DecodePicture(std::string_view bytes, std::uint64_t maxPixels, std::uint32_t matte) {
    return DecodePictureSampled(bytes, maxPixels, matte, EverySample);
}

}  // namespace quillon
