#pragma once
// The fixed texts of the errors of bitmaps, palettes, canvases and picture files. Callers and tests
// compare against these.

#include <string>

namespace quillon::platmsg {

inline constexpr const char* InvalidPixelFormat = "Invalid pixel format";
inline constexpr const char* InvalidImageDimensions = "Invalid image dimensions";
inline constexpr const char* OutOfSystemResources = "Out of system resources";
inline constexpr const char* ScanLineOutOfRange = "Scan line index out of range";
inline constexpr const char* NotDeviceDependent = "Bitmap is not device-dependent";
inline constexpr const char* InvalidBitmap = "Bitmap image is not valid";
inline constexpr const char* PaletteTooLarge = "Palette has too many entries";
inline constexpr const char* CanvasesDiffer = "Canvases differ in size or layout";

// Why a file is no picture this program reads.
inline constexpr const char* NotAPicture = "not a picture Quillon reads (it reads BMP, PNG and JPEG)";
// The reason of a PNG whose chunks run past the end of the file.
inline constexpr const char* FileEndsEarly = "the file ends early";
// "damaged: REASON", the decoder's own reason.
inline constexpr const char* Damaged = "damaged: ";
std::string DamagedPicture(const std::string& reason);
// "Cannot read the picture \"NAME\": REASON"
inline constexpr const char* CannotReadPicture = "Cannot read the picture \"";
std::string PictureUnreadable(const std::string& fileName, const std::string& reason);

// "Bitmap image is too large (W x H pixels)"
std::string BitmapTooLarge(long long width, long long height);
// "Bitmap image is too large (W x H pixels): a side is over MAX pixels, more than a GIF can show"
std::string PictureSideTooLong(long long width, long long height, long long maxSide);
// "Bitmap image is a JPEG of more than N scans"
std::string JpegTooManyScans(int maxScans);
// "Bitmap image needs more than N MiB to decode"
std::string PictureNeedsTooMuchMemory(unsigned long long bytes);

}  // namespace quillon::platmsg
