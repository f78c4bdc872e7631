/*
 * Gives the GIF code's drawing, reduction, compression and memory settings their values.
 */
#include "gif/GIFDefaults.h"

namespace quillon {

// Sets Transparent, Loop, Dither and AutoDither; LoopForever, ClearOnLoop and Tile stay clear.
std::uint16_t DefaultDrawFlags = 0x060F;
std::uint8_t DefaultReductionMethod = 6;
std::int32_t DefaultReductionBitCount = 8;
std::uint8_t DefaultDitherKind = 0;
std::uint8_t DefaultCompressionMethod = 0;
std::uint32_t DefaultBackgroundFill = NoColor;

bool PalettedDisplay = false;
bool RenderAfterLoad = false;
std::uint64_t PixelMemoryLimit = std::uint64_t{1} << 30;  // 1 GiB
std::uint64_t PicturePixelLimit = 64'000'000;

}  // namespace quillon
