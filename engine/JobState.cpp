#include "engine/JobState.h"

#include <utility>

#include "engine/EngineMessages.h"

namespace quillon {

JobState Job;
Gauge* JobGauge = nullptr;
const std::atomic<bool>* JobCancel = nullptr;

JobCancelled::JobCancelled() : PlatformError(engmsg::Cancelled) {}

namespace {
JobWarningHandler JobWarnings;
}  // namespace

JobWarningScope::JobWarningScope(JobWarningHandler handler) : installed_(JobWarnings, std::move(handler)) {}

void ResetJob(const JobRequest& request, const OptionErrors& errors) {
    static_cast<JobRequest&>(Job) = request;
    Job.ErrorFlag = errors.Any;
    Job.ErrorMessage = errors.Message;
    Job.WorkBitmap = std::make_unique<Bitmap>();
    // The reduction reads 24-bit rows, so a bitmap drawn in 24 bits is never converted, and it
    // holds three bytes a pixel instead of four: for a large image the largest block of the job.
    Job.WorkBitmap->SetPixelFormat(PixelFormat::Bits24);
    Job.WorkBitmap->SetTransparent(request.Transparent);
}

void ReleaseJob() {
    Job.WorkBitmap.reset();
    Job.TextLines.Clear();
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
