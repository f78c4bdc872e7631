#pragma once
// Loads arbitrary bytes as the job's background picture, as the program loads the file named by
// bimg=: from a file, sampled to the image's size. Each picture fuzzer keeps to one kind of file
// by writing its signature over the first bytes, so that its corpus stays with one decoder.
//
// A load may succeed or fail with InvalidGraphic; any other exception, crash, sanitizer report,
// run-away memory or a result larger than the image is a finding.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Effects.h"
#include "engine/JobState.h"
#include "fuzz/ScratchFiles.h"
#include "platform/core/Errors.h"

namespace quillon::fuzzing {

inline int LoadAsBackgroundPicture(const std::uint8_t* data, std::size_t size, std::string_view signature) {
    std::vector<std::uint8_t> bytes(data, data + size);
    if (bytes.size() < signature.size()) bytes.resize(signature.size());
    std::copy(signature.begin(), signature.end(), bytes.begin());
    JobRequest request;
    request.BackgroundImageName = WriteScratchFile("picture", bytes.data(), bytes.size());
    request.BackColour = 0x336699;
    // Smaller than the default so that runs stay fast; what is tested is that the limit holds.
    request.PicturePixelLimit = std::uint64_t{1} << 22;
    JobState job(request);
    // An image smaller than most pictures (sampled, a JPEG reduced in its decoder) and one larger
    // than most (every pixel once); odd sizes so that the sampling steps do not divide evenly.
    struct Size {
        int width, height;
    };
    for (const Size image : {Size{31, 17}, Size{301, 203}}) {
        try {
            const std::unique_ptr<Bitmap> picture = LoadJobBackground(job, image.width, image.height);
            if (!picture || picture->GetWidth() > image.width || picture->GetHeight() > image.height) std::abort();
        } catch (const InvalidGraphic&) {
        }
    }
    return 0;
}

}  // namespace quillon::fuzzing
