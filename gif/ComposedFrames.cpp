#include "gif/ComposedFrames.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "gif/FrameSequencer.h"
#include "gif/GIFDefaults.h"

namespace quillon {

std::vector<ComposedScreen> ComposeFrames(TGIFImage& image) {
    const std::uint16_t flags = image.DrawFlags;
    image.DrawFlags = static_cast<std::uint16_t>(flags & ~drawflag::Loop);
    std::vector<ComposedScreen> screens;
    {
        FrameSequencer player(image);
        while (player.Advance()) {
            const Canvas& screen = player.Screen();
            ComposedScreen pixels;
            pixels.reserve(static_cast<std::size_t>(screen.Width()) * static_cast<std::size_t>(screen.Height()));
            for (int y = 0; y < screen.Height(); ++y) {
                const std::uint8_t* row = screen.Row(y);
                for (int x = 0; x < screen.Width(); ++x, row += 4)
                    pixels.push_back(row[3] == 0 ? SeeThroughScreenPixel
                                                 : row[0] | (static_cast<std::uint32_t>(row[1]) << 8) |
                                                       (static_cast<std::uint32_t>(row[2]) << 16));
            }
            screens.push_back(std::move(pixels));
        }
    }
    image.DrawFlags = flags;
    return screens;
}

double PsnrOfMeanSquaredError(double meanSquaredError) {
    if (meanSquaredError <= 0) return std::numeric_limits<double>::infinity();
    return 10.0 * std::log10(255.0 * 255.0 / meanSquaredError);
}

double WorstFramePsnr(const std::vector<ComposedScreen>& a, const std::vector<ComposedScreen>& b) {
    if (a.size() != b.size()) return 0;
    double worst = std::numeric_limits<double>::infinity();
    for (std::size_t f = 0; f < a.size(); ++f) {
        if (a[f].size() != b[f].size() || a[f].empty()) return 0;
        double squares = 0;
        for (std::size_t p = 0; p < a[f].size(); ++p) {
            const std::uint32_t u = a[f][p], v = b[f][p];
            if (u == v) continue;
            if (u == SeeThroughScreenPixel || v == SeeThroughScreenPixel) {
                squares += 3.0 * 255 * 255;
                continue;
            }
            for (int shift = 0; shift < 24; shift += 8) {
                const double d = static_cast<double>((u >> shift) & 0xFF) - static_cast<double>((v >> shift) & 0xFF);
                squares += d * d;
            }
        }
        worst = std::min(worst, PsnrOfMeanSquaredError(squares / (3.0 * static_cast<double>(a[f].size()))));
    }
    return worst;
}

}  // namespace quillon
