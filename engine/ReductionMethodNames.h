#pragma once
// The names of the colour reduction methods, as the meth key and the settings window's list write
// them: position + 1 is the method's code, and "none" (code 0) leaves the colours unreduced.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "reduce/IndexedBitmap.h"

namespace quillon {

inline constexpr std::array<const char*, 8> ReductionMethodNames{
    "Windows20", "Windows256", "WindowsGray", "Monochrome", "GrayScale", "Netscape", "Quantize", "QuantizeWindows"};
inline constexpr const char* NoReductionName = "none";

// The code a name stands for; nullopt for a name that is neither a method nor "none".
inline std::optional<std::uint8_t> ReductionMethodFromName(std::string_view name) {
    if (name == NoReductionName) return reduction::None;
    for (std::size_t i = 0; i < ReductionMethodNames.size(); ++i)
        if (name == ReductionMethodNames[i]) return static_cast<std::uint8_t>(i + 1);
    return std::nullopt;
}

// The name of a code; codes without a method of their own read as "Quantize", as they reduce.
inline const char* ReductionMethodName(std::uint8_t code) {
    if (code == reduction::None) return NoReductionName;
    if (code > ReductionMethodNames.size()) return ReductionMethodNames[reduction::Quantize - 1];
    return ReductionMethodNames[code - 1];
}

}  // namespace quillon
