#include "engine/JobState.h"

#include "engine/CpuTimeLimit.h"
#include "engine/EngineMessages.h"
#include "platform/text/TextRenderer.h"

namespace quillon {

JobCancelled::JobCancelled() : PlatformError(engmsg::Cancelled) {}

JobOverTime::JobOverTime(double seconds) : JobCancelled(OverCpuTimeMessage(seconds)) {}

JobState::JobState(const JobRequest& request, const JobContext& context, const OptionErrors& errors)
    : JobRequest(request),
      WorkBitmap(std::make_unique<Bitmap>()),
      ErrorFlag(errors.Any),
      ErrorMessage(errors.Message),
      context_(context),
      ownRenderer_(context.Renderer == nullptr ? std::make_unique<TextRenderer>() : nullptr),
      renderer_(context.Renderer != nullptr ? context.Renderer : ownRenderer_.get()),
      startCpuSeconds_(context.MaxCpuSeconds > 0 ? ThreadCpuSeconds() : 0) {
    // The reduction reads 24-bit rows, so a bitmap drawn in 24 bits is never converted, and it
    // holds three bytes a pixel instead of four: for a large image the largest block of the job.
    WorkBitmap->SetPixelFormat(PixelFormat::Bits24);
    WorkBitmap->SetTransparent(request.Transparent);
}

JobState::~JobState() = default;

void JobState::ReportWarning(const std::string& message) {
    if (context_.Warnings) context_.Warnings(message);
    Warnings.push_back(message);
}

void JobState::StopIfCancelled() const {
    if (context_.Cancel != nullptr && context_.Cancel->load(std::memory_order_relaxed)) throw JobCancelled();
    if (context_.MaxCpuSeconds > 0 && ThreadCpuSeconds() - startCpuSeconds_ > context_.MaxCpuSeconds)
        throw JobOverTime(context_.MaxCpuSeconds);
}

void JobState::ReportProgress(int position, int maximum) const {
    StopIfCancelled();
    Gauge* gauge = context_.Progress;
    if (gauge == nullptr) return;
    gauge->SetMaxValue(maximum);
    gauge->SetProgress(position);
    if (position == maximum) gauge->SetProgress(0);
}

}  // namespace quillon
