#include "engine/JobState.h"

#include <algorithm>
#include <array>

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

int WholeJobPercent(JobStep step, int position, int maximum) {
    // Where each step ends on the gauge, by the time it takes on a large image.
    constexpr std::array<int, 4> Ends{30, 45, 85, 100};
    const auto index = static_cast<std::size_t>(step);
    const int start = index == 0 ? 0 : Ends[index - 1];
    const int share = Ends[index] - start;
    if (maximum <= 0) return Ends[index];
    const int done = std::clamp(position, 0, maximum);
    return start + static_cast<int>(static_cast<long long>(share) * done / maximum);
}

void JobState::ReportProgress(JobStep step, int position, int maximum) const {
    StopIfCancelled();
    Gauge* gauge = context_.Progress;
    if (gauge == nullptr) return;
    gauge->SetMaxValue(100);
    gauge->SetProgress(WholeJobPercent(step, position, maximum));
}

}  // namespace quillon
