#include "engine/JobState.h"

#include <utility>

#include "engine/EngineMessages.h"

namespace quillon {

JobState Job;
Gauge* JobGauge = nullptr;
const std::atomic<bool>* JobCancel = nullptr;

JobCancelled::JobCancelled() : PlatformError(engmsg::Cancelled) {}

namespace {
constexpr ColourValue Lime = 0x00FF00;
JobWarningHandler JobWarnings;
}  // namespace

JobWarningScope::JobWarningScope(JobWarningHandler handler) : installed_(JobWarnings, std::move(handler)) {}

void ResetJob(const std::string& options, const JobSettings& settings) {
    Job.ErrorFlag = false;
    Job.OutputName = settings.OutputName;
    Job.WorkBitmap = std::make_unique<Bitmap>();
    // The reduction reads 24-bit rows, so a bitmap drawn in 24 bits is never converted, and it
    // holds three bytes a pixel instead of four: for a large image the largest block of the job.
    Job.WorkBitmap->SetPixelFormat(PixelFormat::Bits24);
    Job.WorkBitmap->SetTransparent(false);
    Job.TextLines.Clear();
    Job.OptionText = options;
    Job.BorderWidth = 10;
    Job.TextFont = Font{};
    Job.TextFont.Name = settings.FontName.empty() ? "Times New Roman" : settings.FontName;
    Job.TextFont.Size = 12;
    Job.TextFont.Color = Lime;
    Job.BackColour = 0;
    Job.BackgroundImageName = settings.BackgroundImage;
    Job.ButtonEffect = settings.Buttonize;
    Job.PressedLook = settings.Pressed;
    Job.BevelWidth = settings.BevelWidth;
    Job.Justification = settings.Justification;
    Job.Animation = AnimationSettings{};
}

void ReleaseJob() {
    Job.WorkBitmap.reset();
    Job.TextLines.Clear();
}

void RecordError(const std::string& message) {
    Job.ErrorFlag = true;
    Job.ErrorMessage = message;
}

void ReportWarning(const std::string& message) {
    if (JobWarnings) JobWarnings(message);
}

void StopIfCancelled() {
    if (JobCancel != nullptr && JobCancel->load(std::memory_order_relaxed)) throw JobCancelled();
}

void ReportProgressTo(Gauge* gauge, int position, int maximum) {
    StopIfCancelled();
    if (gauge == nullptr) return;
    gauge->SetMaxValue(maximum);
    gauge->SetProgress(position);
    if (position == maximum) gauge->SetProgress(0);
}

void ReportProgress(int position, int maximum) { ReportProgressTo(JobGauge, position, maximum); }

}  // namespace quillon
