#include "engine/Effects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/Colours.h"
#include "engine/EdgeReblend.h"
#include "engine/EngineMessages.h"
#include "engine/JobState.h"
#include "platform/image/PictureFile.h"

namespace quillon {


namespace {

// Lightening and darkening by a percent change each channel alike and alone, so a 24-bit
// pixel's bytes are shaded in place, each answer worked out once per image (an image has few
// distinct channel values: the answers are made as they are first asked for).
class ShadeTables {
public:
    // The answers of a percent, NoAnswer where none has been asked for yet.
    std::uint16_t* For(bool lighten, int percent) {
        Answers& answers = answers_[lighten ? 1 : 0][static_cast<std::size_t>(percent)];
        std::uint8_t& begun = begun_[lighten ? 1 : 0][static_cast<std::size_t>(percent)];
        if (!begun) {
            answers.fill(NoAnswer);
            begun = 1;
        }
        return answers.data();
    }
    static std::uint8_t Shaded(std::uint16_t* answers, bool lighten, int percent, std::uint8_t value) {
        std::uint16_t& answer = answers[value];
        if (answer == NoAnswer) {
            const ColourValue grey = MakeColour(value, value, value);
            answer = static_cast<std::uint16_t>((lighten ? LightenColour(grey, percent) : DarkenColour(grey, percent)) & 0xFF);
        }
        return static_cast<std::uint8_t>(answer);
    }

private:
    static constexpr std::uint16_t NoAnswer = 0xFFFF;
    using Answers = std::array<std::uint16_t, 256>;
    std::array<std::array<Answers, 101>, 2> answers_;  // each percent's filled when it is first used
    std::array<std::array<std::uint8_t, 101>, 2> begun_{};
};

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
    std::unique_ptr<ShadeTables> tables = std::make_unique_for_overwrite<ShadeTables>();  // made as needed
    // A 24-bit bitmap's rows, shaded in place; null for any other format.
    std::uint8_t* rows = nullptr;
    std::size_t rowSize = 0;
    std::vector<int> percents{};  // Percent of each distance the strips can have
};

// 100 at the outer edge (d = 0) down to 0 at d = bevelWidth.
int Percent(const Bevel& bevel, std::int64_t d) {
    return 100 - static_cast<int>(DivideRoundingHalfEven(100 * d, bevel.bevelWidth));
}

// The distances of the strips' pixels, each pixel's from the nearer of two opposite sides.
void MeasurePercents(Bevel& bevel) {
    const std::int64_t farthest = std::min<std::int64_t>(bevel.bevelWidth, std::max(bevel.width, bevel.height));
    for (std::int64_t d = 0; d <= farthest; ++d) bevel.percents.push_back(Percent(bevel, d));
}

void Shade(Bevel& bevel, int x, int y, std::int64_t d, bool lighten) {
    const int px = x - bevel.left, py = y - bevel.top;
    const int percent = d >= 0 && d < static_cast<std::int64_t>(bevel.percents.size()) ? bevel.percents[static_cast<std::size_t>(d)]
                                                                                       : Percent(bevel, d);
    Bitmap& b = bevel.result;
    if (bevel.rows && percent >= 0 && percent <= 100 && px >= 0 && px < b.GetWidth() && py >= 0 && py < b.GetHeight()) {
        std::uint8_t* pixel = bevel.rows + bevel.rowSize * static_cast<std::size_t>(py) + 3 * static_cast<std::size_t>(px);
        std::uint16_t* answers = bevel.tables->For(lighten, percent);
        for (int c = 0; c < 3; ++c) pixel[c] = ShadeTables::Shaded(answers, lighten, percent, pixel[c]);
        return;
    }
    const ColourValue under = b.GetPixel(px, py);
    b.SetPixel(px, py, lighten ? LightenColour(under, percent) : DarkenColour(under, percent));
}


// Shades the column's pixels from row from to row to (both included, clipped to the rows the
// bitmap holds), each by its distance d(y) from the edge.
template <class Distance>
void ShadeRows(Bevel& b, int x, int from, int to, int top, int bottom, bool lighten, const Distance& d) {
    for (int y = std::max(from, top); y <= to && y < bottom; ++y) Shade(b, x, y, d(y), lighten);
}

// Each strip is cut off by the mitre lines running from the image's corners. A pixel's steps
// depend on that pixel alone, so each strip is shaded over the rows it covers in the column, in
// the order left, top, right, bottom, which is each pixel's order. rows top to bottom - 1 of the
// image are the bitmap's.
void ShadeColumn(Bevel& b, int x, int top, int bottom) {
    const bool raised = !b.pressed;
    if (x <= b.bevelWidth) ShadeRows(b, x, x, b.height - x, top, bottom, raised, [x](int) { return x; });
    const int across = std::min({b.bevelWidth, x, b.width - x});
    ShadeRows(b, x, top, across, top, bottom, raised, [](int y) { return y; });
    const int right = b.width - x;
    if (right <= b.bevelWidth) ShadeRows(b, x, right, b.height - right, top, bottom, !raised, [right](int) { return right; });
    ShadeRows(b, x, b.height - across, bottom - 1, top, bottom, !raised, [&b](int y) { return b.height - y; });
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
                     bool pressed, std::int32_t bevelWidth, const EffectProgress& progress, const std::vector<std::uint32_t>& inks) {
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
    if (shade) {
        MeasurePercents(bevel);
        if (bitmap.GetPixelFormat() == PixelFormat::Bits24 && !bitmap.GetEmpty()) {
            bevel.rows = bitmap.ScanLine(0);
            bevel.rowSize = bitmap.RowSize();
        }
    }

    const int top = part.Top, bottom = part.Top + bitmap.GetHeight();
    // The picture row each row samples, worked out once rather than once a pixel of each column,
    // and the colours of the picture column being sampled, read again only when that changes.
    std::vector<int> pictureRows;
    for (int y = top; picture && y < bottom; ++y) pictureRows.push_back(Sample(sy, y, bg->GetHeight()));
    std::vector<std::uint32_t> columnColours(pictureRows.size());
    int sampledColumn = -1;
    // A device bitmap's pixels are its colours: its rows are reached once, not once a pixel.
    std::vector<std::uint32_t*> deviceRows;
    for (int y = top; picture && bitmap.GetPixelFormat() == PixelFormat::Device && y < bottom; ++y)
        deviceRows.push_back(bitmap.ColorRow(y - top));
    for (int x = part.Left; x < part.Left + bitmap.GetWidth(); ++x) {
        // The picture first, then the bevel, as each pixel takes them.
        const int pictureColumn = picture ? Sample(sx, x, bg->GetWidth()) : 0;
        if (picture && pictureColumn != sampledColumn) {
            for (std::size_t i = 0; i < pictureRows.size(); ++i) columnColours[i] = bg->GetPixel(pictureColumn, pictureRows[i]);
            sampledColumn = pictureColumn;
        }
        for (int y = top; picture && y < bottom; ++y) {
            const std::size_t i = static_cast<std::size_t>(y - top);
            const std::uint32_t under = columnColours[i];
            if (!deviceRows.empty()) {
                std::uint32_t& pixel = deviceRows[i][x - part.Left];
                const std::uint32_t colour = pixel & 0x00FFFFFFu;
                if (colour == key) {
                    pixel = under & 0x00FFFFFFu;
                } else if (!inks.empty()) {
                    // A smoothed edge of the text over the key colour goes over the picture instead.
                    if (const std::optional<std::uint32_t> edge = ReblendedEdge(colour, key, inks, under)) pixel = *edge & 0x00FFFFFFu;
                }
            } else if (const std::uint32_t pixel = bitmap.GetPixel(x - part.Left, y - part.Top); pixel == key) {
                bitmap.SetPixel(x - part.Left, y - part.Top, under);
            } else if (!inks.empty()) {
                if (const std::optional<std::uint32_t> edge = ReblendedEdge(pixel, key, inks, under)) {
                    bitmap.SetPixel(x - part.Left, y - part.Top, *edge);
                }
            }
        }
        if (shade) ShadeColumn(bevel, x, top, bottom);
        if (progress) progress(x, width - 1);
    }
}

}  // namespace

void ButtonizeInPlace(const Bitmap* bg, Bitmap& bitmap, bool buttonize, bool pressed, std::int32_t bevelWidth,
                      const EffectProgress& progress, const std::vector<std::uint32_t>& inks) {
    bitmap.SetTransparent(false);
    const int width = bitmap.GetWidth();
    const int height = bitmap.GetHeight();
    // An image without pixels has nothing to lay a picture under and no edge to shade.
    if (width == 0 || height == 0) return;
    ButtonizePixels(bg, bitmap, ImagePart{0, 0, width, height}, bitmap.GetPixel(0, 0), buttonize, pressed, bevelWidth,
                    progress, inks);
}

void ButtonizePart(const Bitmap* bg, Bitmap& part, const ImagePart& place, std::uint32_t key, bool buttonize,
                   bool pressed, std::int32_t bevelWidth, const std::vector<std::uint32_t>& inks) {
    part.SetTransparent(false);
    if (part.GetEmpty()) return;
    ButtonizePixels(bg, part, place, key, buttonize, pressed, bevelWidth, {}, inks);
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
                     [&job](int position, int maximum) { job.ReportProgress(JobStep::Effects, position, maximum); },
                     TextInkColours(job));
}

void ApplyEffectsToPart(const JobState& job, const Bitmap* background, Bitmap& part, const ImagePart& place,
                        std::uint32_t key) {
    if (!job.ButtonEffect && job.BackgroundImageName.empty()) return;
    ButtonizePart(background, part, place, key, job.ButtonEffect, job.PressedLook, job.BevelWidth, TextInkColours(job));
}

void ApplyEffects(JobState& job) {
    if (!job.ButtonEffect && job.BackgroundImageName.empty()) return;
    ApplyEffects(job, LoadJobBackground(job, job.WorkBitmap->GetWidth(), job.WorkBitmap->GetHeight()).get());
}

}  // namespace quillon
