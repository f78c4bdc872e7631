#include "engine/TextFit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>
#include <string_view>

#include "engine/LinePlacement.h"
#include "engine/OutputPixelLimit.h"
#include "platform/text/TextBoundaries.h"

namespace quillon {

namespace {

constexpr const char* Ellipsis = "\xE2\x80\xA6";
// The most of the text left out that the warning names.
constexpr std::size_t NamedCutBytes = 40;

// The largest size in points whose em fits the renderer, and the largest a box of this height
// can use (a line is at least about an em high).
int LargestSizeFor(int height) {
    const int points = height * 3 / 4 + 1;
    return std::min(points, TextRenderer::MaxPixelSize * 3 / 4);
}

// The lines wrapped at one size, the ink of each from its cell's top-left corner, and whether
// they fit the box.
struct Trial {
    std::vector<std::string> lines;
    LinePitch pitch;
    std::vector<Rect> inks;
    bool fits = false;

    std::pair<std::int64_t, std::int64_t> Rows(std::size_t n) const { return BlockRows(pitch, inks, n); }
    std::int64_t Height(std::size_t n) const {
        const auto [top, bottom] = Rows(n);
        return bottom - top;
    }
};

class BoxFitter {
public:
    explicit BoxFitter(JobState& job)
        : job_(job), renderer_(job.Renderer()), border_(std::max(0, job.BorderWidth)),
          width_(job.Layout.BoxWidth - 2 * border_), height_(job.Layout.BoxHeight - 2 * border_) {}

    TextPlacement Place() {
        CheckOutputPixels(job_.Layout.BoxWidth, job_.Layout.BoxHeight, job_.OutputPixelLimit.Value(), true);
        const int given = job_.TextFont.Size == 0 ? 12 : std::abs(job_.TextFont.Size);
        const int largest = job_.Layout.SizeGiven ? std::min(given, LargestSizeFor(MaxImageSide)) : LargestSizeFor(height_);
        const int smallest = std::min(SmallestFittedSize, largest);
        TextPlacement placement;
        Trial trial = Try(smallest);
        int size = smallest;
        if (trial.fits) {
            // Widths and heights grow with the size: the largest size that fits lies where the
            // fitting sizes end. The search starts from the size at which the text's area would
            // fill the box, gallops from there and then halves the gap, so that it measures the
            // text at a few sizes only.
            int good = smallest, bad = largest + 1;  // good fits (trial holds it), bad does not
            const auto attempt = [&](int s) {
                Trial t = Try(s);
                (t.fits ? good : bad) = s;
                if (t.fits) trial = std::move(t);
                return s == good;
            };
            const int guess = std::clamp(AreaGuess(trial, smallest), smallest, largest);
            if (guess == smallest || attempt(guess)) {
                for (int step = 1; good + step < bad && attempt(good + step); step *= 2) {
                }
            } else {
                for (int step = 1; bad - step > good && !attempt(bad - step); step *= 2) {
                }
            }
            while (bad - good > 1) attempt(good + (bad - good) / 2);
            size = good;
        } else {
            placement.Cut = CutToFit(trial);
        }
        placement.TextFont = FontOfSize(size);
        renderer_.SetFont(placement.TextFont);
        placement.Width = job_.Layout.BoxWidth;
        placement.Height = job_.Layout.BoxHeight;
        // The cells centred, moved as little as keeps the ink inside the box.
        const std::size_t n = trial.lines.size();
        const auto [inkTop, inkBottom] = trial.Rows(n);
        std::int64_t top = border_ + (height_ - trial.pitch.Block(n)) / 2;
        top = std::max<std::int64_t>(top, border_ - inkTop);
        top = std::min<std::int64_t>(top, border_ + height_ - inkBottom);
        for (std::size_t i = 0; i < n; ++i) {
            const Rect& ink = trial.inks[i];
            std::optional<int> left = LineLeft(job_.Justification, border_, width_, ink.Width());
            if (left) *left -= ink.Left;
            placement.Lines.push_back(PlacedLine{std::move(trial.lines[i]), left, static_cast<int>(top) + static_cast<int>(i) * trial.pitch.Step});
        }
        return placement;
    }

private:
    Font FontOfSize(int size) const {
        Font font = job_.TextFont;
        font.Size = size;
        return font;
    }

    // The size at which the text measured at size would just cover the box: its lines' widths
    // and their height grow with the size.
    int AreaGuess(const Trial& trial, int size) const {
        double width = 0;
        for (const Rect& ink : trial.inks) width += ink.Width();
        const double cell = trial.pitch.Step > 0 ? trial.pitch.Step : 1;
        if (width <= 0) return size;
        const double scale = std::min(std::sqrt(static_cast<double>(width_) * height_ / (width * cell)), height_ / cell);
        return static_cast<int>(size * scale);
    }

    int WrapWidth() const { return job_.Layout.WrapWidth > 0 ? std::min(job_.Layout.WrapWidth, width_) : width_; }

    Trial Try(int size) {
        job_.StopIfCancelled();
        renderer_.SetFont(FontOfSize(size));
        Trial trial;
        // A box without room inside its border holds no line: its lines are left whole, to be cut.
        trial.lines = DisplayLines(job_, renderer_, width_ > 0 ? WrapWidth() : 0);
        trial.pitch = PitchOf(trial.lines, renderer_, job_.Layout.LineSpacing);
        trial.fits = width_ > 0;
        for (const std::string& line : trial.lines) {
            trial.inks.push_back(renderer_.InkBox(line));
            trial.fits = trial.fits && trial.inks.back().Width() <= width_;
        }
        trial.fits = trial.fits && trial.Height(trial.lines.size()) <= height_;
        return trial;
    }

    // Keeps the lines of the trial that fit, the last of them ending in an ellipsis; returns the
    // start of the text left out.
    std::string CutToFit(Trial& trial) {
        std::size_t kept = 0;
        while (kept < trial.lines.size() && trial.Height(kept + 1) <= height_ && trial.inks[kept].Width() <= width_) ++kept;
        std::string leftOut = kept < trial.lines.size() ? trial.lines[kept] : std::string();
        if (kept > 0) {
            std::string& last = trial.lines[kept - 1];
            const std::vector<std::size_t> ends = GraphemeClusterEnds(last);
            const auto roomFor = [&](std::size_t clusters) {
                return renderer_.InkBox(Shortened(last, ends[clusters - 1])).Width() <= width_;
            };
            // The most clusters of the line that leave room for the ellipsis after them.
            std::size_t good = 0, bad = ends.size() + 1;
            while (bad - good > 1) {
                const std::size_t middle = good + (bad - good) / 2;
                (roomFor(middle) ? good : bad) = middle;
            }
            const std::size_t keptBytes = good == 0 ? 0 : ends[good - 1];
            if (keptBytes < last.size()) leftOut = last.substr(keptBytes);
            last = Shortened(last, keptBytes);
            if (renderer_.InkBox(last).Width() > width_) last.clear();  // not even the ellipsis fits
            trial.inks[kept - 1] = renderer_.InkBox(last);
        }
        trial.lines.resize(kept);
        trial.inks.resize(kept);
        return NamedStart(leftOut);
    }

    // The first keptBytes of the line, without the blanks before the cut, and the ellipsis.
    static std::string Shortened(const std::string& line, std::size_t keptBytes) {
        const std::string_view front = std::string_view(line).substr(0, keptBytes);
        return std::string(front.substr(0, EndWithoutBlanks(front))) + Ellipsis;
    }

    // The start of the text, cut between characters.
    static std::string NamedStart(const std::string& text) {
        if (text.size() <= NamedCutBytes) return text;
        std::size_t end = 0;
        for (const std::size_t e : GraphemeClusterEnds(text)) {
            if (e > NamedCutBytes) break;
            end = e;
        }
        return text.substr(0, end) + Ellipsis;
    }

    JobState& job_;
    TextRenderer& renderer_;
    const int border_;
    const int width_, height_;
};

}  // namespace

TextPlacement FitTextToBox(JobState& job) { return BoxFitter(job).Place(); }

}  // namespace quillon
