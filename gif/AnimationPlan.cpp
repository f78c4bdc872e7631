#include "gif/AnimationPlan.h"

#include <algorithm>

namespace quillon {

void Box::Add(const Box& other) {
    if (other.Empty()) return;
    Add(other.Left, other.Top);
    Add(other.Right - 1, other.Bottom - 1);
}

AnimationPlan::AnimationPlan(int width, int height) : width_(width), height_(height) {}

void AnimationPlan::AddFirst(const std::vector<std::uint32_t>& colours, std::uint16_t delay) {
    first_ = colours;
    latest_ = colours;
    earlier_.assign(colours.size(), SeeThroughPixel);
    latestChange_ = Box{0, 0, width_, height_};
    frames_.push_back(PlannedFrame{latestChange_, KeepDisposal, delay, {}, {}});
}

void AnimationPlan::Add(const Box& region, const std::vector<std::uint32_t>& colours, std::uint16_t delay) {
    if (frames_.empty()) return AddFirst(colours, delay);
    const auto colourAt = [&](int x, int y) {
        return colours[static_cast<std::size_t>(y - region.Top) * region.Width() + (x - region.Left)];
    };
    Box changes;
    for (int y = region.Top; y < region.Bottom; ++y)
        for (int x = region.Left; x < region.Right; ++x)
            if (colourAt(x, y) != latest_[At(x, y)]) changes.Add(x, y);
    if (changes.Empty()) {
        PlannedFrame& last = frames_.back();
        last.Delay = static_cast<std::uint16_t>(std::min(0xFFFF, last.Delay + delay));
        return;
    }

    // Pixels the screen shows opaque before and must let through after: the frame before has to
    // clear them when it is disposed.
    const std::size_t index = frames_.size();
    PlannedFrame& previous = frames_.back();
    Box cleared;
    for (int y = changes.Top; y < changes.Bottom; ++y)
        for (int x = changes.Left; x < changes.Right; ++x)
            if (latest_[At(x, y)] != SeeThroughPixel && colourAt(x, y) == SeeThroughPixel) cleared.Add(x, y);
    if (!cleared.Empty()) {
        previous.Rect.Add(cleared);
        previous.Disposal = ClearDisposal;
    }
    Settle(index - 1);

    for (int y = latestChange_.Top; y < latestChange_.Bottom; ++y)
        std::copy_n(&latest_[At(latestChange_.Left, y)], latestChange_.Width(), &earlier_[At(latestChange_.Left, y)]);
    for (int y = changes.Top; y < changes.Bottom; ++y)
        for (int x = changes.Left; x < changes.Right; ++x) latest_[At(x, y)] = colourAt(x, y);
    latestChange_ = changes;

    // Beyond the pixels that change, the screen differs from the one before only where the frame
    // before clears its rectangle.
    Box scanned = changes;
    if (previous.Disposal == ClearDisposal) scanned.Add(previous.Rect);
    Box drawn;
    for (int y = scanned.Top; y < scanned.Bottom; ++y)
        for (int x = scanned.Left; x < scanned.Right; ++x)
            if (BeforeAt(index, x, y) != latest_[At(x, y)]) drawn.Add(x, y);
    // A frame has at least one pixel; drawing the one the screen already shows changes nothing.
    frames_.push_back(PlannedFrame{drawn.Empty() ? Box{0, 0, 1, 1} : drawn, KeepDisposal, delay, {}, {}});
}

std::uint32_t AnimationPlan::BeforeAt(std::size_t index, int x, int y) const {
    if (index == 0) return SeeThroughPixel;
    const PlannedFrame& previous = frames_[index - 1];
    if (previous.Disposal == ClearDisposal && previous.Rect.Contains(x, y)) return SeeThroughPixel;
    return earlier_[At(x, y)];
}

void AnimationPlan::Settle(std::size_t index) {
    PlannedFrame& frame = frames_[index];
    const Box& r = frame.Rect;
    frame.Target.reserve(r.Area());
    frame.Before.reserve(r.Area());
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) {
            frame.Target.push_back(latest_[At(x, y)]);
            frame.Before.push_back(BeforeAt(index, x, y));
        }
}

std::vector<PlannedFrame> AnimationPlan::Finish() {
    if (frames_.empty()) return {};
    // Viewers that keep the screen when they start the next play see the first frame drawn over the last.
    if (frames_.size() > 1) {
        Box cleared;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                if (latest_[At(x, y)] != SeeThroughPixel && first_[At(x, y)] == SeeThroughPixel) cleared.Add(x, y);
        if (!cleared.Empty()) {
            frames_.back().Rect.Add(cleared);
            frames_.back().Disposal = ClearDisposal;
        }
    }
    Settle(frames_.size() - 1);
    return std::move(frames_);
}

}  // namespace quillon
