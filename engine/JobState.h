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
#include "engine/JobRequest.h"
#include "engine/OptionErrors.h"
#include "platform/image/Bitmap.h"
#include "platform/text/Font.h"
#include "platform/core/Errors.h"
#include "platform/core/Gauge.h"
#include "platform/core/ScopedValue.h"
#include "platform/core/StringList.h"

namespace quillon {

// A running job: its request, the bitmap it draws, and whether its options were wrong.
struct JobState : JobRequest {
    std::unique_ptr<Bitmap> WorkBitmap;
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

// Starts a job on the request: a new empty bitmap, its transparent switch the request's, and the
// option errors the request was parsed with.
void ResetJob(const JobRequest& request, const OptionErrors& errors = {});
// Releases the job's bitmap and lines.
void ReleaseJob();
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
