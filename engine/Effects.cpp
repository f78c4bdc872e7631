#include "engine/Effects.h"

#include <algorithm>
#include <cmath>

#include "engine/Colours.h"
#include "engine/EngineMessages.h"
#include "engine/JobState.h"
#include "platform/image/PictureFile.h"

namespace quillon {


namespace {

// What the four edge steps see of the running Buttonize: the image's size, and the bitmap that
// holds its pixels from (left, top) on.
struct Bevel {
    Bitmap& result;
    int width;
    int height;
    std::int32_t bevelWidth;
    bool pressed;
    int left = 0;
    int top = 0;
};

// 100 at the outer edge (d = 0) down to 0 at d = bevelWidth.
int Percent(const Bevel& bevel, std::int64_t d) {
    return 100 - static_cast<int>(DivideRoundingHalfEven(100 * d, bevel.bevelWidth));
}

void Lighten(Bevel& bevel, int x, int y, std::int64_t d) {
    const int px = x - bevel.left, py = y - bevel.top;
    bevel.result.SetPixel(px, py, LightenColour(bevel.result.GetPixel(px, py), Percent(bevel, d)));
}

void Darken(Bevel& bevel, int x, int y, std::int64_t d) {
    const int px = x - bevel.left, py = y - bevel.top;
    bevel.result.SetPixel(px, py, DarkenColour(bevel.result.GetPixel(px, py), Percent(bevel, d)));
}

// Each strip is cut off by the mitre lines running from the image's corners.
void ShadeLeftEdge(Bevel& b, int x, int y) {
    if (x <= y && x <= b.height - y) b.pressed ? Darken(b, x, y, x) : Lighten(b, x, y, x);
}

void ShadeTopEdge(Bevel& b, int x, int y) {
    if (y <= x && y <= b.width - x) b.pressed ? Darken(b, x, y, y) : Lighten(b, x, y, y);
}

void ShadeRightEdge(Bevel& b, int x, int y) {
    const int d = b.width - x;
    if (d <= y && d <= b.height - y) b.pressed ? Lighten(b, x, y, d) : Darken(b, x, y, d);
}

void ShadeBottomEdge(Bevel& b, int x, int y) {
    const int d = b.height - y;
    if (d <= x && d <= b.width - x) b.pressed ? Lighten(b, x, y, d) : Darken(b, x, y, d);
}


// The picture coordinate for an image coordinate; a sample one past the picture's last column
// or row takes the edge pixel.
int Sample(long double scale, int coordinate, int size) {
    const long double position = std::nearbyint(scale * static_cast<long double>(coordinate));  // halves to even
    return std::min(static_cast<int>(position), size - 1);
}

// The picture coordinates Buttonize samples along one side of size pixels from a picture side of
// pictureSize: every one when the picture is no larger (Buttonize then stretches it itself, with
// the same rounding), else the size sampled ones, which Buttonize takes one for one.
std::vector<int> SamplesAlong(int size, int pictureSize) {
    std::vector<int> samples;
    if (pictureSize <= size) {
        for (int i = 0; i < pictureSize; ++i) samples.push_back(i);
        return samples;
    }
    const long double scale = RoundTo40Bits(static_cast<long double>(pictureSize) / size);
    for (int i = 0; i < size; ++i) samples.push_back(Sample(scale, i, pictureSize));
    return samples;
}

// The picture decoded straight to the pixels Buttonize samples for a width x height image: a
// large picture never exists in memory whole, and a small one is never stretched to the image's
// size, so that beside a large image it costs next to nothing.
std::unique_ptr<Bitmap> LoadStretchedPicture(const JobState& job, int width, int height) {
    const std::uint32_t matte = job.BackColour & 0xFFFFFF;
    return LoadPictureSampled(job.BackgroundImageName, job.PicturePixelLimit, matte,
                              [width, height](int pictureWidth, int pictureHeight) {
                                  if (width == 0 || height == 0) return PictureSamples{};
                                  return PictureSamples{SamplesAlong(width, pictureWidth),
                                                        SamplesAlong(height, pictureHeight)};
                              });
}

}  // namespace

long double RoundTo40Bits(long double value) {
    if (value == 0 || !std::isfinite(value)) return value;
    int exponent = 0;
    const long double mantissa = std::frexp(std::fabs(value), &exponent);  // in [0.5, 1)
    const long double rounded = std::floor(std::ldexp(mantissa, 40) + 0.5L);
    return std::copysign(std::ldexp(rounded, exponent - 40), value);
}

std::unique_ptr<Bitmap> Buttonize(const Bitmap* bg, const Bitmap& src, bool buttonize, bool pressed,
                                  std::int32_t bevelWidth) {
    auto result = std::make_unique<Bitmap>();
    result->Assign(src);
    ButtonizeInPlace(bg, *result, buttonize, pressed, bevelWidth);
    return result;
}

namespace {

// Buttonize's pixels of a width x height image whose key colour is key, over the part of it the
// bitmap holds from (left, top) on; with report, a progress step after each column.
void ButtonizePixels(const Bitmap* bg, Bitmap& bitmap, const ImagePart& part, std::uint32_t key, bool buttonize,
                     bool pressed, std::int32_t bevelWidth, const EffectProgress& progress) {
    const int width = part.ImageWidth, height = part.ImageHeight;
    const bool picture = bg != nullptr && !bg->GetEmpty();
    long double sx = 0, sy = 0;
    if (picture) {
        sx = RoundTo40Bits(static_cast<long double>(bg->GetWidth()) / width);
        sy = RoundTo40Bits(static_cast<long double>(bg->GetHeight()) / height);
    }
    // A bevel width of 0 has no shading to give (its outer percentage would be 0 / 0).
    const bool shade = buttonize && bevelWidth > 0;
    Bevel bevel{bitmap, width, height, bevelWidth, pressed, part.Left, part.Top};

    for (int x = part.Left; x < part.Left + bitmap.GetWidth(); ++x) {
        for (int y = part.Top; y < part.Top + bitmap.GetHeight(); ++y) {
            if (picture && bitmap.GetPixel(x - part.Left, y - part.Top) == key) {
                bitmap.SetPixel(x - part.Left, y - part.Top,
                                bg->GetPixel(Sample(sx, x, bg->GetWidth()), Sample(sy, y, bg->GetHeight())));
            }
            if (!shade) continue;
            if (x <= bevelWidth) ShadeLeftEdge(bevel, x, y);
            if (y <= bevelWidth) ShadeTopEdge(bevel, x, y);
            if (width - x <= bevelWidth) ShadeRightEdge(bevel, x, y);
            if (height - y <= bevelWidth) ShadeBottomEdge(bevel, x, y);
        }
        if (progress) progress(x, width - 1);
    }
}

}  // namespace

void ButtonizeInPlace(const Bitmap* bg, Bitmap& bitmap, bool buttonize, bool pressed, std::int32_t bevelWidth,
                      const EffectProgress& progress) {
    bitmap.SetTransparent(false);
    const int width = bitmap.GetWidth();
    const int height = bitmap.GetHeight();
    // An image without pixels has nothing to lay a picture under and no edge to shade.
    if (width == 0 || height == 0) return;
    ButtonizePixels(bg, bitmap, ImagePart{0, 0, width, height}, bitmap.GetPixel(0, 0), buttonize, pressed, bevelWidth,
                    progress);
}

void ButtonizePart(const Bitmap* bg, Bitmap& part, const ImagePart& place, std::uint32_t key, bool buttonize,
                   bool pressed, std::int32_t bevelWidth) {
    part.SetTransparent(false);
    if (part.GetEmpty()) return;
    ButtonizePixels(bg, part, place, key, buttonize, pressed, bevelWidth, {});
}

std::unique_ptr<Bitmap> LoadJobBackground(JobState& job, int width, int height) {
    if (job.BackgroundImageName.empty()) return nullptr;
    // The picture's transparent parts show the background colour, as they would in a viewer.
    if (PictureFileExists(job.BackgroundImageName))
        return LoadStretchedPicture(job, width, height);
    job.ReportWarning(engmsg::PictureNotFound + job.BackgroundImageName);
    return nullptr;
}

void ApplyEffects(JobState& job, const Bitmap* background) {
    if (!job.ButtonEffect && job.BackgroundImageName.empty()) return;
    // In place: a copy would double the largest block of the job.
    ButtonizeInPlace(background, *job.WorkBitmap, job.ButtonEffect, job.PressedLook, job.BevelWidth,
                     [&job](int position, int maximum) { job.ReportProgress(JobStep::Effects, position, maximum); });
}

void ApplyEffectsToPart(const JobState& job, const Bitmap* background, Bitmap& part, const ImagePart& place,
                        std::uint32_t key) {
    if (!job.ButtonEffect && job.BackgroundImageName.empty()) return;
    ButtonizePart(background, part, place, key, job.ButtonEffect, job.PressedLook, job.BevelWidth);
}

void ApplyEffects(JobState& job) {
    if (!job.ButtonEffect && job.BackgroundImageName.empty()) return;
    ApplyEffects(job, LoadJobBackground(job, job.WorkBitmap->GetWidth(), job.WorkBitmap->GetHeight()).get());
}

}  // namespace quillon
