#pragma once
// The background picture laid under the text and the button bevel shaded into the image's edges.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/JobState.h"
#include "platform/image/Bitmap.h"

namespace quillon {

// Told after each shaded column: the column and the last one.
using EffectProgress = std::function<void(int position, int maximum)>;

// When the job asks for a bevel or a background picture, replaces the job's bitmap by its
// shaded copy. A picture name that names no file is ignored; a file that is no readable picture
// fails with InvalidGraphic ("Bitmap image is not valid").
void ApplyEffects(JobState& job);
// The job's background picture decoded straight to width x height, or null when it names none
// or no file (with a warning).
std::unique_ptr<Bitmap> LoadJobBackground(JobState& job, int width, int height);
// ApplyEffects with the picture already loaded, for jobs that shade many bitmaps.
void ApplyEffects(JobState& job, const Bitmap* background);

// A new bitmap: src with every pixel of the colour of its pixel (0, 0) taken from bg stretched
// over it (when bg is given), then, when buttonize is on, the edges lightened and darkened over
// bevelWidth pixels into a raised or pressed look. Its transparent switch is off.
std::unique_ptr<Bitmap> Buttonize(const Bitmap* bg, const Bitmap& src, bool buttonize, bool pressed,
                                  std::int32_t bevelWidth);
// Buttonize on the bitmap itself, which ends with its transparent switch off. With inks (the
// colours the text was drawn in), a pixel that is one of them blended over the key colour is
// blended over the picture instead (EdgeReblend.h), so that the text's smoothed edges meet the
// picture rather than the background colour.
void ButtonizeInPlace(const Bitmap* bg, Bitmap& bitmap, bool buttonize, bool pressed, std::int32_t bevelWidth,
                      const EffectProgress& progress = {}, const std::vector<std::uint32_t>& inks = {});

// Where a bitmap lies in a larger image: its top left corner and the image's size.
struct ImagePart {
    int Left = 0, Top = 0;
    int ImageWidth = 0, ImageHeight = 0;
};
// ButtonizeInPlace of the image, done only on the part of it the bitmap holds: the image's pixel
// (0, 0) has the key colour. The part comes out as that part of the whole image's result.
void ButtonizePart(const Bitmap* bg, Bitmap& part, const ImagePart& place, std::uint32_t key, bool buttonize,
                   bool pressed, std::int32_t bevelWidth, const std::vector<std::uint32_t>& inks = {});
// ApplyEffects for such a part, with the background picture already loaded for the whole image.
void ApplyEffectsToPart(const JobState& job, const Bitmap* background, Bitmap& part, const ImagePart& place,
                        std::uint32_t key);

// A scale factor stored, as the effect keeps it, as a real number of 40 significant bits (the
// 41st bit rounds the magnitude up).
long double RoundTo40Bits(long double value);

}  // namespace quillon
