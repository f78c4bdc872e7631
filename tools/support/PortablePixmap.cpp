/*
 * Reads binary PPM images in two steps over one stream: the constructor parses and checks the text
 * header through HeaderReader, and ReadRow then takes width x 3 bytes per call from where the
 * header ended. Rows therefore come in file order. ReadPortablePixmap runs both steps to fill a
 * single buffer.
 */
#include "tools/support/PortablePixmap.h"

#include <cctype>

#include "platform/core/Errors.h"
#include "platform/core/Stream.h"

namespace quillon {

namespace {

class HeaderReader {
public:
    explicit HeaderReader(Stream& stream) : stream_(stream) {}

    // The next whitespace-separated field, skipping comments.
    std::string Field() {
        std::string field;
        int c = Next();
        // A comment is read up to its newline and the next read starts the following line, so "#
        // x", newline, "12" gives the field "12".
        while (c == '#' || std::isspace(c)) {
            if (c == '#')
                while (c != '\n' && c != -1) c = Next();
            c = Next();
        }
        while (c != -1 && !std::isspace(c)) {
            field += static_cast<char>(c);
            c = Next();
        }
        return field;  // the single whitespace after the last field has been consumed
    }

    int Number(const char* what) {
        const std::string text = Field();
        // At most nine digits means at most 999999999, which fits a 32-bit int, so std::stoi
        // cannot overflow. The empty field at the end of the stream and signed numbers are refused
        // here as well.
        if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
            throw ConvertError(std::string("PPM ") + what + " is not a valid number");
        return std::stoi(text);
    }

private:
    // Taking single bytes leaves the first pixel byte unread for ReadRow; -1 marks the end, as a
    // byte is 0 to 255.
    int Next() {
        std::uint8_t byte;
        return stream_.Read(&byte, 1) == 1 ? byte : -1;
    }
    Stream& stream_;
};

}  // namespace

PortablePixmapReader::PortablePixmapReader(const std::string& fileName)
    : fileName_(fileName), stream_(fileName, FileMode::OpenRead) {
    HeaderReader header(stream_);
    if (header.Field() != "P6") throw ConvertError("\"" + fileName + "\" is not a binary PPM (P6) file");
    width_ = header.Number("width");
    height_ = header.Number("height");
    if (header.Number("maxval") != 255) throw ConvertError("Only PPM files with maxval 255 are supported");
    if (width_ < 1 || height_ < 1 || width_ > 0xFFFF || height_ > 0xFFFF)
        throw ConvertError("PPM size must be 1 to 65535 pixels each way");
}

void PortablePixmapReader::ReadRow(std::uint8_t* rgb) {
    const std::size_t size = static_cast<std::size_t>(width_) * 3;
    if (stream_.Read(rgb, size) != size) throw ReadError("\"" + fileName_ + "\" ends before its last pixel");
}

PortablePixmap ReadPortablePixmap(const std::string& fileName) {
    PortablePixmapReader reader(fileName);
    PortablePixmap pixmap;
    pixmap.Width = reader.Width();
    pixmap.Height = reader.Height();
    // The largest accepted picture, 65535 x 65535, needs 12884508675 bytes, more than an int
    // holds, so the products are formed in std::size_t.
    const std::size_t rowSize = static_cast<std::size_t>(pixmap.Width) * 3;
    pixmap.Rgb.resize(rowSize * static_cast<std::size_t>(pixmap.Height));
    for (int y = 0; y < pixmap.Height; ++y) reader.ReadRow(pixmap.Rgb.data() + rowSize * static_cast<std::size_t>(y));
    return pixmap;
}

}  // namespace quillon
