// Loads arbitrary bytes as a GIF image, whole and then frame by frame, composing each frame on
// the screen as it comes (as gifdump --png does). A load may succeed or fail with a
// GIFException; any other exception, crash, sanitizer report or run-away memory is a finding.

#include <cstdint>
#include <memory>
#include <vector>

#include "gif/FrameByFrameReader.h"
#include "gif/FrameSequencer.h"
#include "gif/GIFImage.h"
#include "gif/GIFSubImage.h"
#include "platform/core/Stream.h"
#include "reduce/GIFException.h"

namespace {

using namespace quillon;

// Smaller than the default so that runs stay fast; what is tested is that the limit holds.
constexpr std::uint64_t PixelLimit = std::uint64_t{1} << 24;

void LoadWhole(const std::vector<std::uint8_t>& bytes) {
    MemoryStream stream(bytes);
    TGIFImage image;
    image.PixelMemoryLimit = PixelLimit;
    try {
        image.LoadFromStream(stream);
    } catch (const GIFException&) {
    }
}

// Only the frame being read holds its pixels; the sequencer composes it over the frames before.
void PlayFrameByFrame(const std::vector<std::uint8_t>& bytes) {
    MemoryStream stream(bytes);
    TGIFImage image;
    image.PixelMemoryLimit = PixelLimit;
    try {
        FrameByFrameReader reader(image, stream);
        std::unique_ptr<FrameSequencer> player;
        while (TGIFSubImage* frame = reader.Next()) {
            // The screen is bounded as the frames are, as gifdump bounds it.
            const std::uint64_t screen = static_cast<std::uint64_t>(image.GetWidth()) * image.GetHeight();
            if (screen == 0 || screen > PixelLimit) return;
            if (!player) player = std::make_unique<FrameSequencer>(image);
            if (!frame->IsEmpty()) player->Advance();
        }
    } catch (const GIFException&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    LoadWhole(bytes);
    PlayFrameByFrame(bytes);
    return 0;
}
