#pragma once
// One conversion from a request (or an option string and optionally lines of text) to a GIF.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/JobContext.h"
#include "engine/JobRequest.h"
#include "engine/JobState.h"
#include "engine/OptionErrors.h"
#include "platform/image/Bitmap.h"
#include "platform/image/Palette.h"
#include "platform/core/Errors.h"
#include "platform/core/StringList.h"

namespace quillon {

class TGIFImage;

// The file a job writes when the options name none, in the current folder.
inline constexpr const char* DefaultOutputName = "QuillonError.gif";

// Draws the request's lines (the usage block and the last message instead when errors has any),
// applies the background picture and the bevel, and encodes the GIF into the result, which also
// holds the errors and the warnings. Nothing is written: the file system is only read, for a
// background picture. Platform errors (a picture that cannot be read, an image too large) pass
// to the caller, and so does an image without pixels (InvalidGraphic, engmsg::NoPixels). When
// the error image itself cannot be made, ErrorImageUnavailable.
JobResult MakeGif(const JobRequest& request, const JobContext& context = {}, const OptionErrors& errors = {});
// Parses the options over the caller's lines and settings (ParseJobOptions), runs the job and
// writes its GIF (WriteGif). Option errors never stop it; platform errors (a bad integer, an
// unreadable file) pass to the caller, and then no output file is written or changed.
JobResult MakeGifFile(const std::string& options, const StringList* lines, const JobSettings& settings,
                      const JobContext& context = {});
// Writes the result's GIF to its output file; the file appears only once it is complete.
void WriteGif(JobResult& result);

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

// The job's bitmap converted to a one-frame GIF with the job's reduction method, which keeps the
// named colours exact where it builds its table from the bitmap. The bitmap is let go as soon as
// the image holds its reduced pixels, so that it never lives beside the encoded bytes.
std::vector<std::uint8_t> EncodeStill(JobState& job);
// The job's text and background colours as they are drawn. A colour the user named must not come
// out as a near one (a background that shows as a box on a page of its colour), so the
// reductions that build a table from the image keep these exact.
std::vector<PaletteEntry> NamedColours(const JobState& job);
// Stops the image's reduction and encoding at their next step once the job is cancelled.
void StopWhenCancelled(TGIFImage& image, const JobState& job);
// The bytes of the image as a GIF file.
std::vector<std::uint8_t> EncodeGif(TGIFImage& image);

// The usage block of --help and of the error image, its banner last.
StringList UsageLines();

}  // namespace quillon
