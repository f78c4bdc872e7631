#include "engine/Countdown.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "engine/Animation.h"
#include "engine/CountdownText.h"
#include "engine/Effects.h"
#include "engine/EngineMessages.h"
#include "engine/Job.h"
#include "engine/OptionParser.h"
#include "engine/TextLayout.h"
#include "platform/core/Errors.h"
#include "platform/core/TextFile.h"
#include "platform/text/CombiningMarkLimit.h"

namespace quillon {

namespace {

std::int64_t NowOf(const CountdownSettings& settings) {
    if (settings.Now) return *settings.Now;
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// The text drawn on a fresh bitmap of its own size, before the effects; characters no face has
// are reported only when asked, so that sixty frames of the same digits tell it once.
std::unique_ptr<Bitmap> DrawText(JobState& job, const std::string& text, bool transparent, bool reportMissing) {
    job.TextLines = StringList();
    SplitLines(text, job.TextLines);
    job.WorkBitmap = std::make_unique<Bitmap>();
    job.WorkBitmap->SetTransparent(transparent);
    DrawTextLines(job, reportMissing ? AllCharacters : CountTextCharacters(job));
    if (job.WorkBitmap->GetEmpty()) throw InvalidGraphic(engmsg::NoPixels);
    return std::move(job.WorkBitmap);
}

// The text on a canvas of the whole animation's size, at the side its justification says, the
// rest in the colour of the text's own margin.
std::unique_ptr<Bitmap> OnCanvas(const Bitmap& text, int width, int height, std::uint8_t justification) {
    auto canvas = std::make_unique<Bitmap>(width, height);
    const std::uint32_t margin = text.GetPixel(0, text.GetHeight() - 1);
    for (int y = 0; y < height; ++y) std::fill(canvas->ColorRow(y), canvas->ColorRow(y) + width, margin);
    const int spare = width - text.GetWidth();
    const int left = justification == JustifyRight ? spare : justification == JustifyCentre ? spare / 2 : 0;
    for (int y = 0; y < text.GetHeight(); ++y)
        std::copy(text.ColorRow(y), text.ColorRow(y) + text.GetWidth(), canvas->ColorRow(y) + left);
    canvas->SetTransparent(text.GetTransparent());
    return canvas;
}

}  // namespace

std::vector<std::uint8_t> DrawCountdown(JobState& job) {
    CountdownSettings settings = job.Countdown;
    // Read as a text value is; the format is drawn in every frame, so its marks are cut once.
    settings.Format = Utf8OrWindows1252(settings.Format);
    settings.Expired = Utf8OrWindows1252(settings.Expired);
    LimitCombiningMarks(settings.Format);
    LimitCombiningMarks(settings.Expired);
    const std::vector<std::string> texts = CountdownTexts(settings, NowOf(settings));
    const bool transparent = job.WorkBitmap->GetTransparent();

    if (texts.size() == 1) {
        job.WorkBitmap = DrawText(job, texts[0], transparent, true);
        ApplyEffects(job);
        return EncodeStill(job);
    }

    std::vector<std::unique_ptr<Bitmap>> drawn;
    int width = 0, height = 0;
    for (std::size_t k = 0; k < texts.size(); ++k) {
        drawn.push_back(DrawText(job, texts[k], transparent, k == 0 || k + 1 == texts.size()));
        width = std::max(width, drawn.back()->GetWidth());
        height = std::max(height, drawn.back()->GetHeight());
        // Before the rest is drawn: the first frame's size tells what all of them will take.
        if (k == 0) CheckFrameMemory(job, texts.size(), *drawn[0]);
        job.ReportProgress(static_cast<int>(k), static_cast<int>(texts.size()));
    }
    const Bitmap size(width, height);
    CheckFrameMemory(job, texts.size(), size);

    const std::unique_ptr<Bitmap> background = LoadJobBackground(job, width, height);
    std::uint32_t transparentColour = 0;
    std::vector<AnimationPicture> pictures;
    for (const std::unique_ptr<Bitmap>& text : drawn) {
        job.StopIfCancelled();
        job.WorkBitmap = OnCanvas(*text, width, height, job.Justification);
        if (pictures.empty()) transparentColour = job.WorkBitmap->GetTransparentColor();
        ApplyEffects(job, background.get());
        job.WorkBitmap->SetTransparentColor(transparentColour);
        pictures.push_back(AnimationPicture{std::move(job.WorkBitmap), CountdownDelay});
    }
    job.WorkBitmap = std::make_unique<Bitmap>();
    drawn.clear();
    return EncodeAnimation(job, pictures, static_cast<std::uint16_t>(job.Animation.Loop < 0 ? 1 : job.Animation.Loop));
}

}  // namespace quillon
