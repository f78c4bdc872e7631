#include "tools/support/PortablePixmap.h"

#include <cctype>

#include "platform/Errors.h"
#include "platform/Stream.h"

namespace quillon {

namespace {

class HeaderReader {
public:
    explicit HeaderReader(Stream& stream) : stream_(stream) {}

    // The next whitespace-separated field, skipping comments.
    std::string Field() {
        std::string field;
        int c = Next();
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
        if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
            throw ConvertError(std::string("PPM ") + what + " is not a valid number");
        return std::stoi(text);
    }

private:
    int Next() {
        std::uint8_t byte;
        return stream_.Read(&byte, 1) == 1 ? byte : -1;
    }
    Stream& stream_;
};

}  // namespace

PortablePixmap ReadPortablePixmap(const std::string& fileName) {
    FileStream stream(fileName, FileMode::OpenRead);
    HeaderReader header(stream);
    if (header.Field() != "P6") throw ConvertError("\"" + fileName + "\" is not a binary PPM (P6) file");
    PortablePixmap pixmap;
    pixmap.Width = header.Number("width");
    pixmap.Height = header.Number("height");
    if (header.Number("maxval") != 255) throw ConvertError("Only PPM files with maxval 255 are supported");
    if (pixmap.Width < 1 || pixmap.Height < 1 || pixmap.Width > 0xFFFF || pixmap.Height > 0xFFFF)
        throw ConvertError("PPM size must be 1 to 65535 pixels each way");
    pixmap.Rgb.resize(static_cast<std::size_t>(pixmap.Width) * static_cast<std::size_t>(pixmap.Height) * 3);
    if (stream.Read(pixmap.Rgb.data(), pixmap.Rgb.size()) != pixmap.Rgb.size())
        throw ReadError("\"" + fileName + "\" ends before its last pixel");
    return pixmap;
}

}  // namespace quillon
