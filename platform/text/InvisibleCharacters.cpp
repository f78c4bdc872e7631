#include "platform/text/InvisibleCharacters.h"

#include <array>
#include <utility>

namespace quillon {

namespace {

// Inclusive ranges: the C0 and C1 controls, the Unicode blanks and the default-ignorable code points.
constexpr std::array<std::pair<char32_t, char32_t>, 25> InvisibleRanges{{
    {0x0000, 0x0020}, {0x007F, 0x00A0}, {0x00AD, 0x00AD}, {0x034F, 0x034F}, {0x061C, 0x061C},
    {0x115F, 0x1160}, {0x1680, 0x1680}, {0x17B4, 0x17B5}, {0x180B, 0x180F}, {0x2000, 0x200F},
    {0x2028, 0x202F}, {0x205F, 0x206F}, {0x3000, 0x3000}, {0x3164, 0x3164}, {0xFE00, 0xFE0F},
    {0xFEFF, 0xFEFF}, {0xFFA0, 0xFFA0}, {0xFFF0, 0xFFF8}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A},
    {0xE0000, 0xE0FFF}, {0xD800, 0xDFFF}, {0xFFFE, 0xFFFF}, {0x10FFFE, 0x10FFFF}, {0x110000, 0xFFFFFFFF},
}};

}  // namespace

bool IsInvisibleCharacter(char32_t c) {
    for (const auto& [first, last] : InvisibleRanges) {
        if (c >= first && c <= last) return true;
    }
    return false;
}

}  // namespace quillon
