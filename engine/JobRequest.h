#pragma once
// What one conversion is asked to make: everything the job reads from its caller, as a value.
// The option parser makes one from an option string; the window builds one from its controls.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/Colours.h"
#include "engine/OutputPixelLimit.h"
#include "gif/GIFDefaults.h"
#include "platform/core/StringList.h"
#include "platform/text/Font.h"
#include "platform/text/TextDecoration.h"
#include "reduce/IndexedBitmap.h"

namespace quillon {

// Justification codes.
inline constexpr std::uint8_t JustifyRight = 0;
inline constexpr std::uint8_t JustifyCentre = 1;
inline constexpr std::uint8_t JustifyLeft = 2;

// The text's colour when no option names one.
inline constexpr ColourValue DefaultTextColour = 0x00FF00;

// What the anim key asks for: one still image, the text blinking, typed out or scrolling, or the
// time left until a deadline, counting down.
enum class AnimationKind { None, Blink, Type, Scroll, Countdown };

// The animation keys; a negative delay or hold stands for the kind's default.
struct AnimationSettings {
    AnimationKind Kind = AnimationKind::None;
    std::int32_t Delay = -1;  // hundredths of a second per frame
    std::int32_t Hold = -1;   // hundredths the last frame of a typed text stays
    std::int32_t Loop = -1;   // plays; 0 without end; negative: once for a countdown, else without end
    bool operator==(const AnimationSettings&) const = default;
};

// The countdown's format when cfmt is not given, its frames when cfrm is not, their most, and
// the text it shows once the deadline has passed when cend is not given.
inline constexpr const char* DefaultCountdownFormat = "days hours:minutes:seconds";
inline constexpr std::int32_t DefaultCountdownFrames = 60;
inline constexpr std::int32_t MaxCountdownFrames = 600;
inline constexpr const char* DefaultCountdownExpired = "expired";

// What the countdown keys ask for (anim='countdown').
struct CountdownSettings {
    std::optional<std::int64_t> Until;  // the deadline, seconds since 1970-01-01T00:00:00Z (untl)
    std::string Format = DefaultCountdownFormat;
    std::int32_t Frames = DefaultCountdownFrames;
    std::string Expired = DefaultCountdownExpired;
    // The moment the first frame shows, in the same seconds; none for the clock when the job draws.
    std::optional<std::int64_t> Now;
    bool operator==(const CountdownSettings&) const = default;
};

// The largest step of loss=.
inline constexpr std::int32_t MaxLoss = 100;

// What the pack, loss and maxb keys ask of the file's size.
struct PackSettings {
    bool Pack = false;
    std::int32_t Loss = 0;
    std::uint64_t MaxBytes = 0;
    bool Any() const { return Pack || Loss > 0 || MaxBytes > 0; }
    bool operator==(const PackSettings&) const = default;
};

// How the lines are laid out beyond their own breaks: wrapped to a width, fitted to a box, spaced.
struct TextLayoutSettings {
    std::int32_t WrapWidth = 0;  // the widest a line may be, in pixels; 0 keeps the lines as they are
    // The image's size when the text is fitted to a box (the border inside it); 0 x 0 for none.
    std::int32_t BoxWidth = 0, BoxHeight = 0;
    double LineSpacing = 1.0;  // the distance between lines as a factor of the font's line height
    bool SizeGiven = false;    // a size option was given: the largest a fitted text may take
    bool operator==(const TextLayoutSettings&) const = default;
};

// The settings a caller gives a job directly, besides the option string and the lines.
struct JobSettings {
    std::string BackgroundImage;
    bool Buttonize = false;
    bool Pressed = false;
    std::int32_t BevelWidth = 10;
    std::uint8_t Justification = JustifyLeft;
    // Values that need no option string: a path or a face name may hold an apostrophe, which
    // would end an option's value. Empty means the usual default; an option given overrides them.
    std::string OutputName;
    std::string FontName;
    std::uint8_t ReductionMethod = reduction::Quantize;
};

struct JobRequest {
    // The lines to draw; none asks for the error image of a missing text.
    StringList TextLines;
    Font TextFont{"Times New Roman", 12, DefaultTextColour, {}};
    ColourValue BackColour = 0;
    std::int32_t BorderWidth = 10;
    // The pixels of the colour of the bottom-left pixel become transparent.
    bool Transparent = false;
    std::string BackgroundImageName;
    bool ButtonEffect = false;
    bool PressedLook = false;
    std::int32_t BevelWidth = 10;
    std::uint8_t Justification = JustifyLeft;
    AnimationSettings Animation;
    TextLayoutSettings Layout;
    // Outline, shadow and edges of the glyphs; the matte applies to a transparent image only.
    TextDecoration Decoration;
    CountdownSettings Countdown;
    // The method that reduces the image's colours to a GIF colour table. Every mode asks for
    // Quantize unless told otherwise; a new image holds the GIF code's own DefaultReductionMethod
    // (Netscape) only until the job sets this one.
    std::uint8_t ReductionMethod = reduction::Quantize;
    // The file the GIF is meant for; empty for the default name.
    std::string OutputName;
    // Refused before time is spent on them: animation frames that together would have more
    // pixels than the first (0: the output pixel limit, QUILLON_MAX_PIXELS), and a background
    // picture of more pixels than the second.
    std::uint64_t AnimationPixelLimit = 0;
    std::uint64_t PicturePixelLimit = DefaultPicturePixelLimit;
    // The most pixels the image may have, refused once the lines are measured.
    OutputPixelLimitSetting OutputPixelLimit = OutputPixelLimitSetting::FromEnvironment();

    // The smallest file that looks the same, instead of the plain reduction's (pack='true'); the
    // lossy coding's step, 0 to 100 (loss=); the most bytes the file may take, 0 for no limit (maxb=).
    PackSettings Packing;

    bool operator==(const JobRequest&) const = default;
};

}  // namespace quillon
