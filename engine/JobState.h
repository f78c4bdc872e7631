#pragma once
// The state of the one conversion job that runs at a time. The option parser, the layout and
// the effects all read and write it; MakeGif resets it at the start of every job.
// A job runs on one thread at a time: nothing here is locked, and two jobs may never overlap.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Colours.h"
#include "platform/image/Bitmap.h"
#include "platform/text/Font.h"
#include "platform/core/Errors.h"
#include "platform/core/Gauge.h"
#include "platform/core/ScopedValue.h"
#include "platform/core/StringList.h"

namespace quillon {

// Justification codes.
inline constexpr std::uint8_t JustifyRight = 0;
inline constexpr std::uint8_t JustifyCentre = 1;
inline constexpr std::uint8_t JustifyLeft = 2;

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
};

// What the anim key asks for: one still image, or the text blinking, typed out or scrolling.
enum class AnimationKind { None, Blink, Type, Scroll };

// The animation keys; a negative delay or hold stands for the kind's default.
struct AnimationSettings {
    AnimationKind Kind = AnimationKind::None;
    std::int32_t Delay = -1;  // hundredths of a second per frame
    std::int32_t Hold = -1;   // hundredths the last frame of a typed text stays
    std::int32_t Loop = 0;    // plays; 0 without end
};

struct JobState {
    std::string OptionText;
    std::unique_ptr<Bitmap> WorkBitmap;
    Font TextFont;  // the font of WorkBitmap's canvas
    StringList TextLines;
    ColourValue BackColour = 0;
    std::int32_t BorderWidth = 10;
    std::string BackgroundImageName;
    bool ButtonEffect = false;
    bool PressedLook = false;
    std::int32_t BevelWidth = 10;
    std::uint8_t Justification = JustifyLeft;
    std::string OutputName;
    AnimationSettings Animation;
    bool ErrorFlag = false;
    std::string ErrorMessage;  // only meaningful while ErrorFlag is set
};

extern JobState Job;
// The gauge that shows a job's progress; none in command mode. Jobs never change it.
extern Gauge* JobGauge;

// Where a job reports what it had to leave out or change (a missing picture, characters no font
// has). Nobody listens unless a JobWarningScope is alive; jobs never change who listens.
using JobWarningHandler = std::function<void(const std::string& message)>;

// Sends the warnings of the jobs run during its life to handler; at its end the handler it
// replaced listens again, so a handler never outlives what it captures.
class JobWarningScope {
public:
    explicit JobWarningScope(JobWarningHandler handler);

private:
    ScopedValue<JobWarningHandler> installed_;
};

// Set from another thread to stop the running job at its next progress point; none in command
// mode. Jobs never change it.
extern const std::atomic<bool>* JobCancel;

// A job stopped through JobCancel. It raises this before the output is written, so it leaves
// no file behind.
class JobCancelled : public PlatformError {
public:
    JobCancelled();
    const char* Kind() const noexcept override { return "EAbort"; }
};

// Starts a job: clears the error flag and the output name, gives the job a new empty bitmap and
// line list, and sets the defaults (lime "Times New Roman" 12 on black, border 10) and the
// caller's settings. ErrorMessage keeps its old text.
void ResetJob(const std::string& options, const JobSettings& settings);
// Releases the job's bitmap and lines.
void ReleaseJob();
// Records an option error; the latest message wins.
void RecordError(const std::string& message);
// Passes the message to the handler of the innermost JobWarningScope, if any.
void ReportWarning(const std::string& message);
// Raises JobCancelled when JobCancel is set.
void StopIfCancelled();
// Stops a cancelled job; otherwise moves JobGauge to position of maximum, back to 0 when the two
// are equal (nothing without a gauge).
void ReportProgress(int position, int maximum);
// The same for any gauge (null reports nothing).
void ReportProgressTo(Gauge* gauge, int position, int maximum);

}  // namespace quillon
