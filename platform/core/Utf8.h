#pragma once
// UTF-8 checking, decoding and encoding.

#include <string>
#include <string_view>

namespace quillon {

// True when text is well-formed UTF-8: shortest forms only, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text);
// The code points of text; every ill-formed sequence becomes one U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace quillon
