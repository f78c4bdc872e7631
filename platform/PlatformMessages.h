#pragma once
// The fixed texts of the platform's errors. Callers and tests compare against these; texts that
// name a file, a size or a reason are put together by the functions below.

#include <string>

namespace quillon::platmsg {

inline constexpr const char* InvalidPixelFormat = "Invalid pixel format";
inline constexpr const char* InvalidImageDimensions = "Invalid image dimensions";
inline constexpr const char* OutOfSystemResources = "Out of system resources";
inline constexpr const char* ScanLineOutOfRange = "Scan line index out of range";
inline constexpr const char* NotDeviceDependent = "Bitmap is not device-dependent";
inline constexpr const char* InvalidBitmap = "Bitmap image is not valid";
inline constexpr const char* PaletteTooLarge = "Palette has too many entries";
inline constexpr const char* StreamReadError = "Stream read error";
inline constexpr const char* StreamWriteError = "Stream write error";
inline constexpr const char* StreamSeekError = "Stream seek error";
inline constexpr const char* NoFontConfiguration = "Cannot create the font configuration";
inline constexpr const char* NoFontInstalled = "No font is installed";
inline constexpr const char* NoGlyphEngine = "Cannot start the glyph engine";

// "Cannot open file "NAME". REASON"
std::string CannotOpenFile(const std::string& fileName, const std::string& reason);
// "Cannot create file "NAME". REASON"
std::string CannotCreateFile(const std::string& fileName, const std::string& reason);
// "Bitmap image is too large (W x H pixels)"
std::string BitmapTooLarge(long long width, long long height);
// "Cannot load the font "PATH""
std::string CannotLoadFont(const std::string& path);
// "Font size N is too large to draw"
std::string FontSizeTooLarge(int size);
// "'TEXT' is not a valid integer value"
std::string NotAnInteger(const std::string& text);
// "Cannot assign a SOURCE to a TARGET"
std::string CannotAssign(const std::string& source, const std::string& target);

}  // namespace quillon::platmsg
