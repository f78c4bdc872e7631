#pragma once
// One conversion from an option string (and optionally lines of text) to a GIF file.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/JobState.h"
#include "platform/image/Bitmap.h"
#include "platform/image/Palette.h"
#include "platform/core/Errors.h"
#include "platform/core/StringList.h"

namespace quillon {

class TGIFImage;

// The file a job writes when the options name none, in the current folder.
inline constexpr const char* DefaultOutputName = "QuillonError.gif";

// Parses the options, draws the lines (the caller's, a text file's or the text value; the usage
// block and the last message when an option was wrong), applies the background picture and the
// bevel, and writes the GIF to the output path. Option errors never stop the job; platform
// errors (a bad integer, an unreadable file, an image too large) pass to the caller, and so does
// an image without pixels (InvalidGraphic, engmsg::NoPixels); then no output file is written or
// changed. When the error image itself cannot be made, ErrorImageUnavailable.
void MakeGif(const std::string& options, const StringList* lines, const std::string& backgroundImage, bool buttonize,
             bool pressed, std::int32_t bevelWidth, std::uint8_t justification);
// The same with every direct setting, the output path and face name included.
void MakeGif(const std::string& options, const StringList* lines, const JobSettings& settings);

// The error image of an option error could not be made (its message is too long for a GIF, say):
// what() is the option error's message, Reason() why there is no image.
class ErrorImageUnavailable : public PlatformError {
public:
    ErrorImageUnavailable(const std::string& optionError, std::string reason)
        : PlatformError(optionError), reason_(std::move(reason)) {}
    const std::string& Reason() const { return reason_; }

private:
    std::string reason_;
};

// Converts the bitmap to a one-frame GIF with the process's default reduction method, which keeps
// exactColours exact where it builds its table from the bitmap, and writes it to path; the file
// appears only once it is complete. The bitmap is let go as soon as the image holds its reduced
// pixels, so that it never lives beside the encoded bytes.
void SaveAsGif(std::unique_ptr<Bitmap> bitmap, const std::string& path, const std::vector<PaletteEntry>& exactColours);
// The job's text and background colours as they are drawn. A colour the user named must not come
// out as a near one (a background that shows as a box on a page of its colour), so the
// reductions that build a table from the image keep these exact.
std::vector<PaletteEntry> NamedColours();
// Writes the image to path; the file appears only once it is complete.
void SaveGifImage(TGIFImage& image, const std::string& path);

// The usage block of --help and of the error image, its banner last.
StringList UsageLines();

}  // namespace quillon
