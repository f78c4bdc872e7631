/*
 * Holds the wording that GIF code puts into exceptions, warnings and progress notes, so that one
 * constant serves both the place that reports a condition and the place that recognises it. The
 * constants are inline, which lets several source files include them without duplicate
 * definitions. One text is built at run time because it carries the numbers of the case.
 */
#pragma once
// The fixed texts of the GIF code. Callers and tests compare against these.

#include <cstdint>
#include <string>

namespace quillon {

namespace gifmsg {
// Thrown by TGIFImage::AddFrame for a source that is not a Graphic.
inline constexpr const char* ObjectTypeNotSupported = "Object type not supported for operation";
// Thrown by SetWidth before the header is touched, so the old width survives.
inline constexpr const char* ImageWidthTooSmall = "Image width too small for contained frames";
inline constexpr const char* ImageHeightTooSmall = "Image height too small for contained frames";
inline constexpr const char* ImageExceedsScreen = "Image exceeds Logical Screen size";
inline constexpr const char* InvalidPixelCoordinates = "Invalid pixel coordinates";
inline constexpr const char* ImageIsEmpty = "Image is empty";
inline constexpr const char* UnsupportedVersion = "Unsupported GIF version";
inline constexpr const char* ColorNotInTable = "Color not in color table";
inline constexpr const char* InvalidStreamOperation = "Invalid stream operation";
inline constexpr const char* ColorTableOverflow = "Color table overflow";
// A warning when a transparent index is out of range: 0 is stored and work goes on.
inline constexpr const char* InvalidColorIndex = "Invalid color index";
inline constexpr const char* ColorTableEmpty = "Color table is empty";
// Thrown by ReadExact on a short read; TryReadByte reports the same condition by returning false.
inline constexpr const char* PrematureEnd = "Premature end of data";
// Reading a GIF stream.
inline constexpr const char* InvalidSignature = "Invalid GIF signature";
// A warning that ends the reading of frames instead of failing it.
inline constexpr const char* UnknownBlockType = "Unknown GIF block type";
inline constexpr const char* UnknownExtension = "Unknown extension type";
inline constexpr const char* InvalidExtensionIntroducer = "Invalid extension introducer";
inline constexpr const char* ExtensionLabelMismatch = "Internal error: Extension Instance does not match Extension Label";
inline constexpr const char* UnsupportedAppBlockSize = "Unsupported Application Extension block size";
inline constexpr const char* InvalidData = "Invalid GIF data";
inline constexpr const char* InvalidTrailer = "Invalid Image trailer";
// Also the opening words of OverPixelMemoryLimit, so changing it changes that text too.
inline constexpr const char* PixelMemoryLimit = "Image exceeds the pixel memory limit";
// "Image exceeds the pixel memory limit of L pixels: a frame of W x H pixels after P pixels of frames"
inline std::string OverPixelMemoryLimit(std::uint64_t limit, int width, int height, std::uint64_t before) {
    // The first operand must be a std::string, since two C strings cannot be added. Limit 1000, a
    // 20 x 30 frame and 500 before it give "... of 1000 pixels: a frame of 20 x 30 pixels after
    // 500 pixels of frames".
    return std::string(PixelMemoryLimit) + " of " + std::to_string(limit) + " pixels: a frame of " + std::to_string(width) +
           " x " + std::to_string(height) + " pixels after " + std::to_string(before) + " pixels of frames";
}
// Drawing and the clipboard.
inline constexpr const char* NoColorTable = "No global or local color table defined";
inline constexpr const char* UnsupportedClipboardFormat = "Unsupported clipboard format";
// Decoding image data.
inline constexpr const char* DecoderUnderrun = "Decoder bit buffer under-run";
inline constexpr const char* CircularTableEntry = "Circular decoder table entry";
inline constexpr const char* UnsupportedCodeSize = "Unsupported LZW code size";
// Progress notes of saving, loading and converting.
inline constexpr const char* Saving = "Saving...";
inline constexpr const char* Loading = "Loading...";
inline constexpr const char* Converting = "Converting...";
inline constexpr const char* Copying = "Copying...";
}  // namespace gifmsg

}  // namespace quillon
