/*
 * Turns UTF-8 bytes into code points and code points back into bytes. The validity check and the
 * decoder walk the text with the same one-sequence routine, which reports a length of 0 for bad
 * input; the check stops there, while the decoder substitutes a character and goes on. Encoding is
 * separate and appends to a string the caller owns.
 */
#include "platform/core/Utf8.h"

#include <cstddef>
#include <cstdint>

namespace quillon {

namespace {

constexpr char32_t Replacement = 0xFFFD;

// Decodes one well-formed sequence at text[i]; returns its length, or 0 when it is ill-formed.
std::size_t DecodeOne(std::string_view text, std::size_t i, char32_t& codePoint) {
    // Plain char may be signed, so bytes from 0x80 up are made unsigned before the comparisons and
    // shifts.
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
    const std::uint8_t lead = byte(i);
    std::size_t length = 0;
    char32_t value = 0;
    char32_t smallest = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, smallest = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        // Six bits per continuation byte: E2 82 AC goes 0x2, 0x82, 0x20AC.
        value = (value << 6) | (byte(i + k) & 0x3F);
    }
    // Overlong forms fall below smallest: C1 BF yields 0x7F, under 0x80.
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    codePoint = value;
    return length;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
    char32_t codePoint = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = DecodeOne(text, i, codePoint);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string result;
    result.reserve(text.size());
    char32_t codePoint = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = DecodeOne(text, i, codePoint);
        result += length == 0 ? Replacement : codePoint;
        // Stepping a single byte past bad input keeps the loop moving and lets a valid lead right
        // behind it be decoded.
        i += length == 0 ? 1 : length;
    }
    return result;
}

// The caller must pass a valid code point; c is not checked here.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace quillon
