/*
 * Parses in one pass from left to right: blanks, then a prefix that fixes base and sign, then
 * digits up to the end of the text. Every failure leaves through the local NotAnInteger, which
 * throws and never returns, so the parser needs no error state.
 */
#include "platform/core/IntegerText.h"

#include <cstddef>
#include <limits>

#include "platform/core/Errors.h"
#include "platform/core/CoreMessages.h"

namespace quillon {

namespace {

[[noreturn]] void NotAnInteger(const std::string& text) {
    throw ConvertError(platmsg::NotAnInteger(text));
}

int DigitValue(char c, int base) {
    int value = -1;
    if (c >= '0' && c <= '9') value = c - '0';
    else if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
    // 'A' gives 10, which is refused in base 10 but valid in base 16.
    return value < base ? value : -1;
}

}  // namespace

std::int32_t TextToInteger(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;

    int base = 10;
    bool negative = false;
    // "$" excludes a sign: in "$-5" the '-' reaches the digit loop and fails.
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size()) NotAnInteger(text);

    // Accumulate in 64 bits; the bound check after every digit keeps it from overflowing.
    const std::int64_t limit = static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + (negative ? 1 : 0);
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const int digit = DigitValue(text[i], base);
        if (digit < 0) NotAnInteger(text);
        value = value * base + digit;
        // "-2147483648" just passes, while "$FFFFFFFF" fails instead of wrapping to -1.
        if (value > limit) NotAnInteger(text);
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

}  // namespace quillon
