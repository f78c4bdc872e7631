#pragma once
// Process-wide settings of the GIF code. A new TGIFImage copies the Default* values; a process
// may change them before it creates images.

#include <cstdint>

namespace quillon {

extern std::uint16_t DefaultDrawFlags;
extern std::uint8_t DefaultReductionMethod;
extern std::int32_t DefaultReductionBitCount;
extern std::uint8_t DefaultDitherKind;
extern std::uint8_t DefaultCompressionMethod;
extern std::uint32_t DefaultBackgroundFill;

// True when the screen shows 8 bits per pixel or fewer; decided once at start-up.
extern bool PalettedDisplay;
// Render the image into its cached bitmap right after loading it.
extern bool RenderAfterLoad;
// The most pixel bytes one image may hold while it is read from a stream, all frames together.
// Checked before each frame's pixels are allocated, so that a small file that claims huge
// frames is refused instead of exhausting memory.
extern std::uint64_t PixelMemoryLimit;
// The most pixels a background picture may have. Its header is checked against this before
// anything is decoded, so that a small file that claims a huge picture is refused at once.
extern std::uint64_t PicturePixelLimit;

// DrawFlags bits. The default also sets bits 0 and 2, worker threads and animation in Draw, which
// mean nothing here: images are drawn on the caller's thread, and a FrameSequencer plays frames.
namespace drawflag {
inline constexpr std::uint16_t Transparent = 0x0002;
inline constexpr std::uint16_t Loop = 0x0008;
inline constexpr std::uint16_t LoopForever = 0x0010;
inline constexpr std::uint16_t ClearOnLoop = 0x0080;
inline constexpr std::uint16_t Tile = 0x0100;
inline constexpr std::uint16_t Dither = 0x0200;
inline constexpr std::uint16_t AutoDither = 0x0400;
}  // namespace drawflag

// Sentinel of BackgroundFill: no background colour.
inline constexpr std::uint32_t NoColor = 0x1FFFFFFF;

}  // namespace quillon
