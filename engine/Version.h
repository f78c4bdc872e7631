#pragma once

namespace quillon {

// The program's version text.
inline constexpr const char* VersionText = "4.5";

}  // namespace quillon
