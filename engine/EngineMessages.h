#pragma once
// The fixed texts of the option errors a job records. Callers and tests compare against these.

namespace quillon::engmsg {

inline constexpr const char* CantParse = "Can't parse command line";
inline constexpr const char* CheckApostrophes = "Can't understand command line - check the use of apostrophies!";
inline constexpr const char* UnknownCommand = "Unknown command - ";
inline constexpr const char* UnknownParameter = "Unknown parameter - ";
inline constexpr const char* NoText = "Can't understand command line! - no text to output!";
inline constexpr const char* BadHexCode = "Invalid colr or back specification - can't understand hex code";
inline constexpr const char* BadColour = "Invalid colr or back specification";
inline constexpr const char* BadAnimation = "Invalid anim specification - use none, blink, type or scroll - ";
inline constexpr const char* BadMethod =
    "Invalid meth specification - use none, Windows20, Windows256, WindowsGray, Monochrome, GrayScale, Netscape, "
    "Quantize or QuantizeWindows - ";
inline constexpr const char* BadAnimationNumber = "Invalid dely, hold or loop value - 0 to 65535 - ";

// Failures and warnings of a job that are no option errors.
inline constexpr const char* NoPixels = "Nothing to draw - the text gives an image without pixels";
inline constexpr const char* PictureNotFound = "Background picture not found, the image has none - ";
inline constexpr const char* Cancelled = "The conversion was cancelled";
inline constexpr const char* MissingCharacters = "No installed font can draw these characters, drawn as boxes - ";
// The output pixel limit: the variable that sets it, and the error for a value it cannot take
// (followed by the value and an apostrophe).
inline constexpr const char* MaxPixelsVariable = "QUILLON_MAX_PIXELS";
inline constexpr const char* BadPixelLimit = "QUILLON_MAX_PIXELS must be a whole number of pixels, not '";

}  // namespace quillon::engmsg
