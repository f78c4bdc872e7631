/*
 * Mixes each RGBA pixel with the matte in integer arithmetic.
 */
#include "platform/image/AlphaComposite.h"

namespace quillon {

void CompositeRgbaRow(const std::uint8_t* rgba, int width, std::uint32_t matte, std::uint32_t* out) {
    for (int x = 0; x < width; ++x, rgba += 4) {
        const unsigned alpha = rgba[3];
        std::uint32_t colour = 0;
        for (int channel = 0; channel < 3; ++channel) {
            const unsigned under = (matte >> (8 * channel)) & 0xFF;
            // Adding 127 rounds: 101 at alpha 128 over 0 gives 13055 / 255 = 51, not 50.
            colour |= ((rgba[channel] * alpha + under * (255 - alpha) + 127) / 255) << (8 * channel);
        }
        out[x] = colour;
    }
}

}  // namespace quillon
