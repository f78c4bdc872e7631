#pragma once
// The fixed texts of the colour reduction's errors. Callers and tests compare against these.

namespace quillon::reducemsg {

inline constexpr const char* UnsupportedPixelFormat = "Unsupported PixelFormat";
inline constexpr const char* NoDIB = "Image has no DIB";
inline constexpr const char* DIBAllocationFailed = "Failed to allocate memory for GIF DIB";

}  // namespace quillon::reducemsg
