#include "platform/image/PictureFile.h"

#include <algorithm>
#include <filesystem>
#include <new>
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

// A picture file opened for reading, with its first bytes and the header they hold.
struct OpenedPicture {
    std::unique_ptr<FileStream> file;
    std::string bytes;
    PictureHeader header;
};

// Opens the file and reads its header, which must pass the size check.
OpenedPicture OpenPictureFile(const std::string& fileName, std::uint64_t maxPixels) {
    // A device, a FIFO or a folder is refused before it is opened: reading one could block or
    // never end.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(fileName, error);
    if (error) throw FileOpenError(platmsg::CannotOpenFile(fileName, SystemReason(error.value())));
    if (!std::filesystem::is_regular_file(status)) {
        throw FileOpenError(platmsg::CannotOpenFile(fileName, platmsg::NotARegularFile));
    }
    OpenedPicture picture;
    picture.file = std::make_unique<FileStream>(fileName, FileMode::OpenRead);
    ReadMore(*picture.file, picture.bytes, HeaderBytes);
    std::optional<PictureHeader> header = ReadPictureHeader(picture.bytes);
    if (!header) {
        ReadMore(*picture.file, picture.bytes, MaxFileBytes);
        header = ReadPictureHeader(picture.bytes);
        if (!header) throw InvalidGraphic(platmsg::InvalidBitmap);
    }
    CheckPictureSize(*header, maxPixels);
    picture.header = *header;
    return picture;
}

// A file of fileBytes bytes must hold at least the rows its header promises, and no more than
// any picture of an acceptable size needs.
void CheckFileLength(const PictureHeader& header, std::uint64_t fileBytes) {
    if (fileBytes > MaxFileBytes || fileBytes < header.minimumBytes) throw InvalidGraphic(platmsg::InvalidBitmap);
}

// Every pixel of the picture, once.
PictureSamples EverySample(int width, int height) {
    PictureSamples samples{std::vector<int>(static_cast<std::size_t>(width)), std::vector<int>(static_cast<std::size_t>(height))};
    for (int x = 0; x < width; ++x) samples.columns[static_cast<std::size_t>(x)] = x;
    for (int y = 0; y < height; ++y) samples.rows[static_cast<std::size_t>(y)] = y;
    return samples;
}

// One output line (a row, or for a picture turned by 5 to 8 a column) and the stored row it takes.
struct LineSource {
    long long storedRow;
    int line;
};

// Samples the rows that open gives, once it is told the least size the samples need (a JPEG is
// reduced in its decoder as far as that allows).
using RowsOpener = std::function<std::unique_ptr<PictureRows>(int minWidth, int minHeight)>;
std::unique_ptr<Bitmap> SampleRows(const PictureHeader& header, const SampleChooser& choose, const RowsOpener& open) {
    const int orientation = header.orientation;
    const bool swapped = SwapsSides(orientation);
    const long long storedWidth = header.width, storedHeight = header.height;
    const PictureSamples samples = choose(static_cast<int>(swapped ? storedHeight : storedWidth),
                                          static_cast<int>(swapped ? storedWidth : storedHeight));
    auto result = std::make_unique<Bitmap>(static_cast<int>(samples.columns.size()), static_cast<int>(samples.rows.size()));
    if (result->GetEmpty()) return result;

    // Along the stored rows' direction: the output columns (rows when turned); across them, one
    // stored row per output row (column when turned).
    const std::vector<int>& along = swapped ? samples.rows : samples.columns;
    const std::vector<int>& across = swapped ? samples.columns : samples.rows;
    const std::unique_ptr<PictureRows> rows = open(static_cast<int>(along.size()), static_cast<int>(across.size()));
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
    std::vector<long long> wanted;
    for (const LineSource& source : lines)
        if (wanted.empty() || wanted.back() != source.storedRow) wanted.push_back(source.storedRow);
    rows->WillRead(wanted);

    std::vector<std::uint32_t> row(static_cast<std::size_t>(rows->Width()));
    std::size_t next = 0;
    for (long long y = 0; y < rows->Height() && next < lines.size(); ++y) {
        if (lines[next].storedRow != y) {
            rows->SkipRow(row.data());
            continue;
        }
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

}  // namespace

std::unique_ptr<Bitmap> DecodePictureSampled(std::string_view bytes, std::uint64_t maxPixels, std::uint32_t matte,
                                             const SampleChooser& choose) {
    const std::optional<PictureHeader> header = ReadPictureHeader(bytes);
    if (!header) throw InvalidGraphic(platmsg::InvalidBitmap);
    CheckPictureSize(*header, maxPixels);
    if (bytes.size() < header->minimumBytes) throw InvalidGraphic(platmsg::InvalidBitmap);  // rows cut off
    switch (header->kind) {
        case PictureHeader::Kind::Png:
            return SampleRows(*header, choose, [&](int, int) { return OpenPngRows(bytes, matte); });
        case PictureHeader::Kind::Jpeg:
            return SampleRows(*header, choose, [&](int minWidth, int minHeight) {
                return OpenJpegRows(bytes, minWidth, minHeight);
            });
        case PictureHeader::Kind::Bmp: break;
    }
    MemoryStream stream(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    return SampleRows(*header, choose, [&](int, int) { return OpenBmpRows(stream); });
}

namespace {

std::unique_ptr<Bitmap> LoadNamedPicture(const std::string& fileName, std::uint64_t maxPixels, std::uint32_t matte,
                                         const SampleChooser& choose) {
    OpenedPicture picture = OpenPictureFile(fileName, maxPixels);
    if (picture.header.kind == PictureHeader::Kind::Bmp) {
        // A BMP is read from the file row by row: neither the file nor the picture is ever held whole.
        CheckFileLength(picture.header, static_cast<std::uint64_t>(picture.file->Size()));
        return SampleRows(picture.header, choose, [&](int, int) { return OpenBmpRows(*picture.file); });
    }
    ReadMore(*picture.file, picture.bytes, MaxFileBytes + 1);
    CheckFileLength(picture.header, picture.bytes.size());
    return DecodePictureSampled(picture.bytes, maxPixels, matte, choose);
}

}  // namespace

std::unique_ptr<Bitmap> LoadPictureSampled(const std::string& fileName, std::uint64_t maxPixels, std::uint32_t matte,
                                           const SampleChooser& choose) {
    // The decoders' reasons say what is wrong, not with which file.
    try {
        return LoadNamedPicture(fileName, maxPixels, matte, choose);
    } catch (const InvalidGraphic& error) {
        throw InvalidGraphic(platmsg::PictureUnreadable(fileName, error.what()));
    } catch (const OutOfMemory&) {
        throw OutOfMemory(platmsg::PictureUnreadable(fileName, platmsg::OutOfMemory));
    } catch (const std::bad_alloc&) {
        throw OutOfMemory(platmsg::PictureUnreadable(fileName, platmsg::OutOfMemory));
    }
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
