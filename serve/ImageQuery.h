#pragma once
// From a request's target to the job it asks for: GET /gif?KEY=VALUE&... with the option
// language's keys, or /p/NAME?... for a preset of the configuration. Keys that name files on the
// server are refused, a background picture is named by its key in the picture folder, and the
// request's limits travel with the job.

#include <string>
#include <string_view>

#include "engine/JobRequest.h"
#include "engine/OptionErrors.h"
#include "serve/ServeConfig.h"

namespace quillon {

struct ImageJob {
    JobRequest Request;
    OptionErrors Errors;  // with any, the image to send is the error image
    // The request as the entity tag sees it: its path, the preset's options and the request's
    // own, each in canonical form, without the signature.
    std::string Canonical;
};

// The paths of images and presets.
inline constexpr std::string_view ImagePath = "/gif";
inline constexpr std::string_view PresetPrefix = "/p/";

// Whether the path is one of an image (/gif or /p/NAME).
bool IsImagePath(std::string_view path);

// The job of an image request, or a Refusal: 404 for another path or an unknown preset, 414 for a
// query over the limit, 403 for a missing or wrong signature (unless unsigned requests are
// allowed or the preset is public), 400 for a bad query, a refused key or a value the options
// cannot take (a size that is no integer).
ImageJob ReadImageRequest(std::string_view target, const ServeConfig& config, bool allowUnsigned);

// The text value cut into lines at each LF, a CR before it dropped: "%0A" and "%0D%0A" both end
// a line in a URL.
StringList TextValueLines(const std::string& text);

}  // namespace quillon
