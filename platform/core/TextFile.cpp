#include "platform/core/TextFile.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/core/Errors.h"
#include "platform/core/CoreMessages.h"
#include "platform/core/Stream.h"
#include "platform/core/Utf8.h"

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

bool StartsWith(const std::string& bytes, std::string_view mark) { return bytes.compare(0, mark.size(), mark) == 0; }

bool HasUtf16Mark(const std::string& bytes) { return StartsWith(bytes, "\xFF\xFE") || StartsWith(bytes, "\xFE\xFF"); }

// UTF-16 after its byte-order mark; a NUL ends the text, a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(const std::string& bytes) {
    const bool bigEndian = StartsWith(bytes, "\xFE\xFF");
    const auto unit = [&](std::size_t at) {
        const auto first = static_cast<std::uint8_t>(bytes[at]), second = static_cast<std::uint8_t>(bytes[at + 1]);
        return static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    };
    std::string out;
    for (std::size_t at = 2; at + 1 < bytes.size(); at += 2) {
        const char16_t u = unit(at);
        if (u == 0) break;
        if (u >= 0xD800 && u < 0xDC00 && at + 3 < bytes.size()) {
            const char16_t low = unit(at + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (low - 0xDC00));
                at += 2;
                continue;
            }
        }
        AppendUtf8(out, u >= 0xD800 && u < 0xE000 ? char32_t{0xFFFD} : char32_t{u});
    }
    return out;
}

// How many lines SetText makes of the text.
std::size_t CountLines(const std::string& text) {
    std::size_t lines = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        ++lines;
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
    const bool openLast = !text.empty() && text.back() != '\r' && text.back() != '\n';
    return lines + (openLast ? 1 : 0);
}

// The text as UTF-8.
std::string DecodeText(std::string bytes) {
    if (HasUtf16Mark(bytes)) return Utf16ToUtf8(bytes);
    const std::size_t nul = bytes.find('\0');
    if (nul != std::string::npos) bytes.resize(nul);
    if (StartsWith(bytes, "\xEF\xBB\xBF")) bytes.erase(0, 3);
    return Utf8OrWindows1252(std::move(bytes));
}

}  // namespace

std::string Utf8OrWindows1252(std::string bytes) { return IsValidUtf8(bytes) ? bytes : Cp1252ToUtf8(bytes); }

StringList TextLinesFromBytes(std::string bytes) {
    StringList lines;
    lines.SetText(DecodeText(std::move(bytes)));
    return lines;
}

StringList LoadTextFile(const std::string& fileName, const TextFileLimits& limits) {
    FileStream file(fileName, FileMode::OpenRead);
    // Read in chunks and stop at the first NUL of a single-byte text: the text ends there, and a
    // device that never ends (such as /dev/zero) must not be read forever. The byte limit
    // stops anything else that never ends (yes | quillon file=/dev/stdin).
    std::string bytes;
    char chunk[65536];
    for (;;) {
        const std::size_t n = file.Read(chunk, sizeof chunk);
        if (n == 0) break;
        bytes.append(chunk, n);
        if (bytes.size() > limits.MaxBytes) {
            throw ReadError(platmsg::TextFileTooLarge(fileName, limits.MaxBytes));
        }
        if (!HasUtf16Mark(bytes) && bytes.find('\0', bytes.size() - n) != std::string::npos) break;
    }
    const std::string text = DecodeText(std::move(bytes));
    if (CountLines(text) > limits.MaxLines) {
        throw ReadError(platmsg::TextFileTooTall(fileName, limits.MaxLines));
    }
    StringList lines;
    lines.SetText(text);
    return lines;
}

}  // namespace quillon
