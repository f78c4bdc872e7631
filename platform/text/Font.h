#pragma once
// The description of a text font as the canvas takes it: face name, size in points, colour and style.

#include <cstdint>
#include <string>

namespace quillon {

struct FontStyle {
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool operator==(const FontStyle&) const = default;
};

struct Font {
    std::string Name = "Times New Roman";
    int Size = 12;                     // points at 96 dots per inch
    std::uint32_t Color = 0x00000000;  // 0x00BBGGRR
    FontStyle Style;
    bool operator==(const Font&) const = default;
};

}  // namespace quillon
