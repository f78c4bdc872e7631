/*
 * Plays an image through once and turns each composed screen into a vector of packed colours,
 * which goes either to a callback or into a comparison with another image's screen. OnePass owns
 * the player and holds the image's draw flags for the length of the pass; Advance has to succeed
 * before Read takes the screen. A comparison keeps only the current screen of both images and the
 * lowest ratio so far.
 */
#include "gif/ComposedFrames.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "gif/FrameSequencer.h"
#include "gif/GIFDefaults.h"

namespace quillon {

namespace {

// Plays the image once, whatever its looping extension says, and restores its flags afterwards.
class OnePass {
public:
    explicit OnePass(TGIFImage& image) : image_(image), flags_(image.DrawFlags) {
        // Cleared before the player is made, so that the player does not meet the image with
        // looping on.
        image.DrawFlags = static_cast<std::uint16_t>(flags_ & ~drawflag::Loop);
        player_ = std::make_unique<FrameSequencer>(image);
    }
    ~OnePass() {
        // The player goes before the flags, and with them perhaps Loop, come back. This also runs
        // when a callback throws.
        player_.reset();
        image_.DrawFlags = flags_;
    }
    OnePass(const OnePass&) = delete;
    OnePass& operator=(const OnePass&) = delete;

    bool Advance() { return player_->Advance(); }
    void Read(ComposedScreen& pixels) const {
        const Canvas& screen = player_->Screen();
        pixels.clear();
        for (int y = 0; y < screen.Height(); ++y) {
            const std::uint8_t* row = screen.Row(y);
            // Only alpha 0 counts as see-through; other alpha values are dropped. Bytes 0x11,
            // 0x22, 0x33 give 0x00332211, whose zero top byte keeps it distinct from
            // SeeThroughScreenPixel.
            for (int x = 0; x < screen.Width(); ++x, row += 4)
                pixels.push_back(row[3] == 0 ? SeeThroughScreenPixel
                                             : row[0] | (static_cast<std::uint32_t>(row[1]) << 8) |
                                                   (static_cast<std::uint32_t>(row[2]) << 16));
        }
    }

private:
    TGIFImage& image_;
    const std::uint16_t flags_;
    std::unique_ptr<FrameSequencer> player_;
};

// Both screens must have the same size and not be empty: a's size bounds the index into b and is
// the divisor.
double FramePsnr(const ComposedScreen& a, const ComposedScreen& b) {
    double squares = 0;
    for (std::size_t p = 0; p < a.size(); ++p) {
        const std::uint32_t u = a[p], v = b[p];
        if (u == v) continue;
        if (u == SeeThroughScreenPixel || v == SeeThroughScreenPixel) {
            // Equal pixels were skipped above, so exactly one is see-through here; it costs
            // 195075, as much as black against white.
            squares += 3.0 * 255 * 255;
            continue;
        }
        for (int shift = 0; shift < 24; shift += 8) {
            const double d = static_cast<double>((u >> shift) & 0xFF) - static_cast<double>((v >> shift) & 0xFF);
            squares += d * d;
        }
    }
    // One such pixel in 100 gives 195075 / 300 = 650.25, which is 20 dB.
    return PsnrOfMeanSquaredError(squares / (3.0 * static_cast<double>(a.size())));
}

}  // namespace

void ForEachComposedFrame(TGIFImage& image, const std::function<void(const ComposedScreen&)>& show) {
    OnePass pass(image);
    ComposedScreen pixels;
    while (pass.Advance()) {
        pass.Read(pixels);
        show(pixels);
    }
}

double PsnrOfMeanSquaredError(double meanSquaredError) {
    if (meanSquaredError <= 0) return std::numeric_limits<double>::infinity();
    return 10.0 * std::log10(255.0 * 255.0 / meanSquaredError);
}

double WorstFramePsnr(TGIFImage& a, TGIFImage& b) {
    OnePass first(a), second(b);
    ComposedScreen u, v;
    double worst = std::numeric_limits<double>::infinity();
    while (first.Advance()) {
        if (!second.Advance()) return 0;
        first.Read(u);
        second.Read(v);
        if (u.size() != v.size() || u.empty()) return 0;
        worst = std::min(worst, FramePsnr(u, v));
    }
    // The first image has ended; a further frame in the second means the counts differ.
    return second.Advance() ? 0 : worst;
}

}  // namespace quillon
