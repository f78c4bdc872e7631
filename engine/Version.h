#pragma once

namespace quillon {

// The program's version text.
inline constexpr const char* VersionText = "4.5";
// The name the program is called by, in its usage lines and messages.
inline constexpr const char* ProgramName = "quillon";

}  // namespace quillon
