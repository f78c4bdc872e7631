#pragma once
// Settings of the GIF code. A new TGIFImage copies the Default* values into its own fields, which
// its maker sets per image; the defaults themselves are constants, so that images may be made
// and read on many threads at once.

#include <cstdint>

#include "reduce/IndexedBitmap.h"

namespace quillon {

// Sentinel of BackgroundFill: no background colour.
inline constexpr std::uint32_t NoColor = 0x1FFFFFFF;

inline constexpr std::uint16_t DefaultDrawFlags = 0x060F;
// The GIF code's own choice. The program's modes never leave it: they ask for Quantize in every
// request they make, and a job sets each image's ReductionMethod from its request.
inline constexpr std::uint8_t DefaultReductionMethod = reduction::Netscape;
inline constexpr std::int32_t DefaultReductionBitCount = 8;
inline constexpr std::uint8_t DefaultDitherKind = 0;
inline constexpr std::uint8_t DefaultCompressionMethod = 0;
inline constexpr std::uint32_t DefaultBackgroundFill = NoColor;

// Whether the screen shows 8 bits per pixel or fewer. The window draws through Qt, which maps
// colours to the screen itself, so every screen counts as true-colour here.
inline constexpr bool PalettedDisplay = false;
// Render the image into its cached bitmap right after loading it: never here, an image is
// rendered when it is first drawn.
inline constexpr bool RenderAfterLoad = false;
// The most pixel bytes one image may hold while it is read from a stream, all frames together
// (each image's PixelMemoryLimit starts at it). Checked before each frame's pixels are
// allocated, so that a small file that claims huge frames is refused instead of exhausting memory.
inline constexpr std::uint64_t DefaultPixelMemoryLimit = std::uint64_t{1} << 30;  // 1 GiB
// The most pixels a background picture may have. Its header is checked against this before
// anything is decoded, so that a small file that claims a huge picture is refused at once.
inline constexpr std::uint64_t DefaultPicturePixelLimit = 64'000'000;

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
}  // namespace quillon
