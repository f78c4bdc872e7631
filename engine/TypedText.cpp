#include "engine/TypedText.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/Effects.h"
#include "engine/JobState.h"
#include "engine/TextLayout.h"
#include "platform/core/Utf8.h"
#include "platform/text/TextBoundaries.h"
#include "platform/text/TextRenderer.h"

namespace quillon {

namespace {

bool IsEmpty(const Rect& r) { return r.Width() <= 0 || r.Height() <= 0; }

// Characters without width or ink that change nothing of what comes before them: a step that only
// adds such a cluster is the previous picture, known without shaping the line again. (Joiners and
// direction marks are left out: they may change the characters before them.)
bool DrawsNothing(std::string_view cluster) {
    for (const char32_t c : DecodeUtf8(cluster)) {
        const bool nothing = c == 0x00AD || c == 0x200B || c == 0x200C || (c >= 0x2060 && c <= 0x2064) || c == 0xFEFF;
        if (!nothing) return false;
    }
    return true;
}

void CopyPixels(const Bitmap& from, Bitmap& to, const Rect& r) {
    for (int y = r.Top; y < r.Bottom; ++y) std::copy(from.ColorRow(y) + r.Left, from.ColorRow(y) + r.Right, to.ColorRow(y) + r.Left);
}

std::unique_ptr<Bitmap> Crop(const Bitmap& from, const Rect& r) {
    auto part = std::make_unique<Bitmap>(r.Width(), r.Height());
    for (int y = r.Top; y < r.Bottom; ++y)
        std::copy(from.ColorRow(y) + r.Left, from.ColorRow(y) + r.Right, part->ColorRow(y - r.Top));
    return part;
}

// The job's text with one character more shown at each step. The lines before the one being
// typed stay drawn in full on a second bitmap, from which the pixels the line's next step may
// change are restored before it is drawn there.
class TypedText {
public:
    explicit TypedText(JobState& job) : job_(job), renderer_(job.Renderer()), placement_(PlaceTextLines(job)) {
        job.WorkBitmap = std::make_unique<Bitmap>();
        job.WorkBitmap->SetSize(placement_.Width, placement_.Height);
        FillBackground(job, job.BackColour);
        text_ = std::move(job.WorkBitmap);
        job.WorkBitmap = std::make_unique<Bitmap>();
        earlierLines_.Assign(*text_);
        for (const PlacedLine& line : placement_.Lines) ends_.push_back(GraphemeClusterEnds(line.Text));
    }

    const Bitmap& Text() const { return *text_; }
    Rect Whole() const { return Rect{0, 0, placement_.Width, placement_.Height}; }

    // Shows one more character; returns the box outside which no pixel changed.
    Rect Advance() {
        while (line_ < ends_.size() && shown_ == ends_[line_].size()) FinishLine();
        ++shown_;
        const std::size_t from = shown_ == 1 ? 0 : ends_[line_][shown_ - 2];
        const std::string& text = placement_.Lines[line_].Text;  // as wrapped
        if (DrawsNothing(std::string_view(text).substr(from, ends_[line_][shown_ - 1] - from))) return Rect{};
        const PlacedLine& place = placement_.Lines[line_];
        LineDrawing next;
        if (place.Left) {
            const std::string shown = place.Text.substr(0, ends_[line_][shown_ - 1]);
            next = renderer_.PlanTextOut(placement_.Width, *place.Left, place.Top, shown, TextCanvasColour(job_));
        }
        const Rect changed = Within(renderer_.Difference(drawing_, next));
        if (!IsEmpty(changed)) {
            CopyPixels(earlierLines_, *text_, changed);
            renderer_.Draw(*text_, next, changed);
        }
        drawing_ = std::move(next);
        return changed;
    }

private:
    Rect Within(const Rect& r) const {
        return Rect{std::max(r.Left, 0), std::max(r.Top, 0), std::min(r.Right, placement_.Width),
                    std::min(r.Bottom, placement_.Height)};
    }

    void FinishLine() {
        renderer_.Draw(earlierLines_, drawing_, renderer_.Reach(drawing_));
        drawing_ = LineDrawing();
        ++line_;
        shown_ = 0;
    }

    JobState& job_;
    TextRenderer& renderer_;
    const TextPlacement placement_;
    std::unique_ptr<Bitmap> text_;
    Bitmap earlierLines_;
    std::vector<std::vector<std::size_t>> ends_;  // of each line's characters
    std::size_t line_ = 0;                        // the line being typed
    std::size_t shown_ = 0;                       // of its characters
    LineDrawing drawing_;                         // what of it is drawn
};

}  // namespace

std::vector<AnimationPicture> TypedPictures(JobState& job, const Bitmap* background, bool transparent, std::uint32_t transparentColour,
                                            std::uint16_t delay, std::uint16_t hold) {
    TypedText typed(job);
    const std::size_t count = CountTextCharacters(job);
    const bool effects = job.ButtonEffect || !job.BackgroundImageName.empty();
    std::uint32_t key = 0;
    std::vector<AnimationPicture> pictures;
    for (std::size_t shown = 1; shown <= count; ++shown) {
        job.StopIfCancelled();
        Rect part = typed.Advance();
        // The effects lay the picture over the pixels of the colour of pixel (0, 0): when that
        // changes, so may any pixel.
        const std::uint32_t keyNow = typed.Text().GetPixel(0, 0);
        if (shown == 1 || (effects && keyNow != key)) part = typed.Whole();
        key = keyNow;
        // A picture that changes nothing still adds its delay.
        if (IsEmpty(part)) part = Rect{0, 0, 1, 1};
        std::unique_ptr<Bitmap> picture = Crop(typed.Text(), part);
        picture->SetTransparent(transparent);
        ApplyEffectsToPart(job, background, *picture, ImagePart{part.Left, part.Top, typed.Whole().Right, typed.Whole().Bottom},
                           key);
        picture->SetTransparentColor(transparentColour);
        pictures.push_back(AnimationPicture{std::move(picture), shown == count ? hold : delay, part.Left, part.Top});
        job.ReportProgress(static_cast<int>(shown), static_cast<int>(count));
    }
    return pictures;
}

}  // namespace quillon
