#include "engine/Animation.h"

#include <algorithm>

#include "engine/Countdown.h"

#include "engine/Effects.h"
#include "engine/EngineMessages.h"
#include "engine/Job.h"
#include "engine/PackedGif.h"
#include "engine/OutputPixelLimit.h"
#include "engine/TextLayout.h"
#include "engine/TypedText.h"
#include "gif/AnimationBuilder.h"
#include "gif/GIFImage.h"
#include "platform/core/Errors.h"
#include "platform/text/TextRenderer.h"
#include "reduce/GIFException.h"

namespace quillon {

namespace {

std::uint16_t ValueOr(std::int32_t value, std::uint16_t fallback) {
    return value < 0 ? fallback : static_cast<std::uint16_t>(value);
}

// The job's text drawn on a fresh bitmap with that many characters shown, before the effects.
std::unique_ptr<Bitmap> DrawText(JobState& job, std::size_t shownCharacters, bool transparent) {
    job.WorkBitmap = std::make_unique<Bitmap>();
    job.WorkBitmap->SetTransparent(transparent);
    DrawTextLines(job, shownCharacters);
    return std::move(job.WorkBitmap);
}

// The text bitmap turned left by offset pixels: what leaves on the left comes back on the right.
std::unique_ptr<Bitmap> Rotated(const Bitmap& text, int offset) {
    auto result = std::make_unique<Bitmap>(text.GetWidth(), text.GetHeight());
    const int width = text.GetWidth();
    for (int y = 0; y < text.GetHeight(); ++y) {
        const std::uint32_t* s = text.ColorRow(y);
        std::uint32_t* d = result->ColorRow(y);
        std::copy(s + offset, s + width, d);
        std::copy(s, s + offset, d + (width - offset));
    }
    result->SetTransparent(text.GetTransparent());
    return result;
}

class FrameMaker {
public:
    FrameMaker(JobState& job, const Bitmap& wholeText)
        : job_(job),
          background_(LoadJobBackground(job, wholeText.GetWidth(), wholeText.GetHeight())),
          transparentColour_(wholeText.GetTransparentColor()) {}

    // The finished frame of a text bitmap: effects applied, its see-through colour the whole text's.
    void Add(std::unique_ptr<Bitmap> text, std::uint16_t delay) {
        job_.StopIfCancelled();  // a long animation stops between its frames
        job_.WorkBitmap = std::move(text);
        ApplyEffects(job_, background_.get());
        job_.WorkBitmap->SetTransparentColor(transparentColour_);
        pictures_.push_back(AnimationPicture{std::move(job_.WorkBitmap), delay});
        job_.WorkBitmap = std::make_unique<Bitmap>();
    }
    std::vector<AnimationPicture>& Pictures() { return pictures_; }
    const Bitmap* Background() const { return background_.get(); }

private:
    JobState& job_;
    std::unique_ptr<Bitmap> background_;
    std::uint32_t transparentColour_;
    std::vector<AnimationPicture> pictures_;
};

}  // namespace

// The frames, each counted as a whole screen, must stay within the pixel limit of the output:
// each is drawn, bevelled and reduced, so the time an animation takes grows with frames x area
// (and a frame holds what it changes, so the memory does no more).
void CheckFrameMemory(const JobState& job, std::size_t frames, const Bitmap& picture) {
    const std::uint64_t limit = job.AnimationPixelLimit != 0 ? job.AnimationPixelLimit : job.OutputPixelLimit.Value();
    const auto pixels = static_cast<std::uint64_t>(picture.GetWidth()) * static_cast<std::uint64_t>(picture.GetHeight());
    if (pixels * frames > limit)
        throw GIFException(OverAnimationPixelLimitMessage(frames, picture.GetWidth(), picture.GetHeight(), limit));
}

std::vector<int> ScrollOffsets(int width, int emPixels) {
    const int step = std::max(1, emPixels / 8);
    const int count = std::max(1, (width + step - 1) / step);
    std::vector<int> offsets;
    // Spread the width over the frames: offsets differ by step or step - 1.
    for (int k = 0; k < count; ++k)
        offsets.push_back(static_cast<int>(static_cast<long long>(k) * width / count));
    return offsets;
}

std::vector<std::uint8_t> DrawAnimation(JobState& job) {
    if (job.Animation.Kind == AnimationKind::Countdown) return DrawCountdown(job);
    const AnimationSettings& anim = job.Animation;
    const bool transparent = job.WorkBitmap->GetTransparent();
    std::unique_ptr<Bitmap> whole = DrawText(job, AllCharacters, transparent);
    if (whole->GetEmpty()) throw InvalidGraphic(engmsg::NoPixels);
    FrameMaker frames(job, *whole);

    switch (anim.Kind) {
        case AnimationKind::Blink: {
            CheckFrameMemory(job, 2, *whole);
            const std::uint16_t delay = ValueOr(anim.Delay, BlinkDelay);
            frames.Add(std::move(whole), delay);
            frames.Add(DrawText(job, 0, transparent), delay);
            break;
        }
        case AnimationKind::Type: {
            const std::size_t count = CountTextCharacters(job);
            CheckFrameMemory(job, count, *whole);
            frames.Pictures() = TypedPictures(job, frames.Background(), transparent, whole->GetTransparentColor(),
                                              ValueOr(anim.Delay, TypeDelay), ValueOr(anim.Hold, TypeHold));
            break;
        }
        default: {
            const std::vector<int> offsets = ScrollOffsets(whole->GetWidth(), TextRenderer::PixelSize(job.TextFont.Size));
            CheckFrameMemory(job, offsets.size(), *whole);
            const std::uint16_t delay = ValueOr(anim.Delay, ScrollDelay);
            whole->SetPixelFormat(PixelFormat::Device);
            for (int offset : offsets) frames.Add(Rotated(*whole, offset), delay);
            break;
        }
    }
    return EncodeAnimation(job, frames.Pictures(), static_cast<std::uint16_t>(std::max(anim.Loop, 0)));
}

std::vector<std::uint8_t> EncodeAnimation(JobState& job, std::vector<AnimationPicture>& pictures, std::uint16_t plays) {
    if (job.Packing.Any()) return PackAnimation(job, pictures, plays);
    TGIFImage image;
    image.ReductionMethod = job.ReductionMethod;
    image.ExactColors = NamedColours(job);
    StopWhenCancelled(image, job);
    AssignAnimation(image, pictures, plays);
    return EncodeGif(image);
}

}  // namespace quillon
