#include "platform/TextFile.h"

#include <array>
#include <cstdint>

#include "platform/Stream.h"
#include "platform/Utf8.h"

namespace quillon {

namespace {

// Windows-1252 bytes 0x80 to 0x9F; the five the code page leaves undefined map to the C1
// control of the same number, as the system's conversion does.
constexpr std::array<char16_t, 32> Cp1252High{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

std::string Cp1252ToUtf8(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char c : bytes) {
        const auto b = static_cast<std::uint8_t>(c);
        AppendUtf8(out, b >= 0x80 && b < 0xA0 ? Cp1252High[b - 0x80] : b);
    }
    return out;
}

}  // namespace

StringList TextLinesFromBytes(std::string bytes) {
    const std::size_t nul = bytes.find('\0');
    if (nul != std::string::npos) bytes.resize(nul);
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
    if (!IsValidUtf8(bytes)) bytes = Cp1252ToUtf8(bytes);
    StringList lines;
    lines.SetText(bytes);
    return lines;
}

StringList LoadTextFile(const std::string& fileName) {
    FileStream file(fileName, FileMode::OpenRead);
    // Read in chunks and stop at the first NUL: the text ends there, and a device that never
    // ends (such as /dev/zero) must not be read forever.
    std::string bytes;
    char chunk[65536];
    for (;;) {
        const std::size_t n = file.Read(chunk, sizeof chunk);
        if (n == 0) break;
        bytes.append(chunk, n);
        if (bytes.find('\0', bytes.size() - n) != std::string::npos) break;
    }
    return TextLinesFromBytes(std::move(bytes));
}

}  // namespace quillon
