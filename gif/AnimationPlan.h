#pragma once
// The frames of an animation as they will be written: each frame's rectangle, disposal and delay,
// with the colours the screen shows in that rectangle before and after the frame is drawn. The
// frames come in one after another as the change they make to the screen, and the plan keeps no
// more than three whole screens, so that it costs what the frames change, not what they show.

#include <algorithm>
#include <cstdint>
#include <vector>

namespace quillon {

// A screen pixel that shows what lies beneath (no GIF colour has the top byte set).
inline constexpr std::uint32_t SeeThroughPixel = 0xFF000000;
inline constexpr std::uint8_t KeepDisposal = 1;
inline constexpr std::uint8_t ClearDisposal = 2;

struct Box {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;  // right and bottom exclusive
    bool Empty() const { return Right <= Left || Bottom <= Top; }
    int Width() const { return Right - Left; }
    std::size_t Area() const { return Empty() ? 0 : static_cast<std::size_t>(Right - Left) * (Bottom - Top); }
    bool Contains(int x, int y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
    // Inline: it is called for each pixel that changes.
    void Add(int x, int y) {
        if (Empty()) {
            *this = Box{x, y, x + 1, y + 1};
            return;
        }
        Left = std::min(Left, x), Top = std::min(Top, y);
        Right = std::max(Right, x + 1), Bottom = std::max(Bottom, y + 1);
    }
    void Add(const Box& other);
};

struct PlannedFrame {
    Box Rect;
    std::uint8_t Disposal = KeepDisposal;
    std::uint16_t Delay = 0;  // hundredths of a second
    // Row by row over Rect: what the screen shows once the frame is drawn, and before it.
    std::vector<std::uint32_t> Target;
    std::vector<std::uint32_t> Before;
};

class AnimationPlan {
public:
    AnimationPlan(int width, int height);

    // The next screen: the one before with the region replaced by the colours (row by row over
    // the region; the first screen's region is the whole screen). A screen that shows the same as
    // the one before adds its delay to it.
    void Add(const Box& region, const std::vector<std::uint32_t>& colours, std::uint16_t delay);
    // The frames: the first covers the screen; each later one the rectangle where the screen it
    // is drawn onto differs from its own; a frame clears its rectangle when it is disposed where
    // the next one must show through where it did not.
    std::vector<PlannedFrame> Finish();

private:
    std::size_t At(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }
    void AddFirst(const std::vector<std::uint32_t>& colours, std::uint16_t delay);
    // Crops what the frame at index shows and what it is drawn onto, once its rectangle is final.
    void Settle(std::size_t index);
    // What the screen shows before the frame at index, read at (x, y), while earlier_ holds the
    // screen of the frame before it.
    std::uint32_t BeforeAt(std::size_t index, int x, int y) const;

    const int width_, height_;
    std::vector<PlannedFrame> frames_;
    std::vector<std::uint32_t> first_;    // the first frame's screen
    std::vector<std::uint32_t> latest_;   // the last frame's screen
    std::vector<std::uint32_t> earlier_;  // the screen of the frame before the last
    Box latestChange_;                    // where latest_ differs from earlier_
};

}  // namespace quillon
