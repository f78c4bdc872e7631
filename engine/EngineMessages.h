#pragma once
// The fixed texts of the option errors a job records. Callers and tests compare against these.

namespace quillon::engmsg {

inline constexpr const char* CantParse = "Can't parse command line";
inline constexpr const char* CheckApostrophes = "Can't understand command line - check the use of apostrophies!";
inline constexpr const char* UnknownCommand = "Unknown command - ";
inline constexpr const char* UnknownParameter = "Unknown parameter - ";
inline constexpr const char* NoText = "Can't understand command line! - no text to output!";
// Followed by " - " and the code.
inline constexpr const char* BadHexCode = "Invalid colr or back specification - can't understand hex code";
inline constexpr const char* BadColour = "Invalid colr or back specification";
inline constexpr const char* BadAnimation = "Invalid anim specification - use none, blink, type, scroll or countdown - ";
inline constexpr const char* BadMethod =
    "Invalid meth specification - use none, Windows20, Windows256, WindowsGray, Monochrome, GrayScale, Netscape, "
    "Quantize or QuantizeWindows - ";
inline constexpr const char* BadAnimationNumber = "Invalid dely, hold or loop value - 0 to 65535 - ";
inline constexpr const char* BadPack = "Invalid pack specification - use true or false - ";
inline constexpr const char* BadLoss = "Invalid loss value - 0 to 100 - ";
// The countdown's keys; each but the last two is followed by the key and its value in apostrophes.
inline constexpr const char* BadDeadline =
    "Invalid untl value - a date and time such as 2027-01-01T00:00:00Z or 2027-01-01T01:00:00+01:00 - ";
inline constexpr const char* BadCountdownFormat =
    "Invalid cfmt value - days, hours, minutes and seconds, each at most once, none left out between two used - ";
inline constexpr const char* BadCountdownFrames = "Invalid cfrm value - 1 to 600 - ";
inline constexpr const char* NoDeadline = "anim='countdown' needs untl - the date and time it counts down to";
inline constexpr const char* CountdownWithText = "anim='countdown' draws its own text - write the words in cfmt and cend, not text or file";
inline constexpr const char* BadMaxBytes = "Invalid maxb value - a number of bytes from 1 - ";
inline constexpr const char* BadWrap = "Invalid wrap specification - a width of 1 to 65535 pixels - ";
inline constexpr const char* BadFitBox = "Invalid fitb specification - WIDTHxHEIGHT, each 1 to 65535 pixels - ";
inline constexpr const char* BadOutline = "Invalid outl specification - a width of 0 to 100 pixels - ";
inline constexpr const char* BadShadow = "Invalid shdw specification - DX,DY, each -100 to 100 pixels - ";
inline constexpr const char* BadLineSpacing = "Invalid lnsp specification - a factor above 0 and at most 10 - ";

// Failures and warnings of a job that are no option errors.
inline constexpr const char* NoPixels = "Nothing to draw - the text gives an image without pixels";
// tran='true' with bimg: the picture fills the background, so nothing is left to see through.
inline constexpr const char* NoTransparencyWithPicture = "No transparency: a background picture is set";
inline constexpr const char* PictureNotFound = "Background picture not found, the image has none - ";
inline constexpr const char* Cancelled = "The conversion was cancelled";
// Followed by "line L, characters P to Q".
inline constexpr const char* CombiningMarksDropped =
    "More than 30 combining marks on one character, the rest dropped - ";
inline constexpr const char* MissingCharacters = "No installed font can draw these characters, drawn as boxes - ";
// What a byte budget (maxb) cost the image, and a budget no form of it meets (followed by the
// smallest size reached and the budget).
inline constexpr const char* BudgetColours = "The image was given fewer colours to fit the byte limit: ";
inline constexpr const char* BudgetLoss = "The image was coded with loss to fit the byte limit: loss=";
inline constexpr const char* BudgetUnreachable = "The image does not fit the byte limit: the smallest it became is ";
// The text does not fit its box even at the smallest size: followed by the start of what was left out.
inline constexpr const char* TextCutToFit = "The text does not fit the box even at 6 points, cut before - ";
// The output pixel limit: the variable that sets it, and the error for a value it cannot take
// (followed by the value and an apostrophe).
inline constexpr const char* MaxPixelsVariable = "QUILLON_MAX_PIXELS";
inline constexpr const char* BadPixelLimit = "QUILLON_MAX_PIXELS must be a whole number of pixels, not '";
// Ends every refusal at the output pixel limit, so that the reader learns how to lift it.
inline constexpr const char* RaisePixelLimit = "; set QUILLON_MAX_PIXELS to raise it";
// The processor time limit of a job, likewise.
inline constexpr const char* MaxSecondsVariable = "QUILLON_MAX_SECONDS";
inline constexpr const char* BadSecondsLimit = "QUILLON_MAX_SECONDS must be a number of seconds above 0, not '";

}  // namespace quillon::engmsg
