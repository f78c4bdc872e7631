#pragma once
// A running job: its request, the bitmap it draws, its option errors and the context it reports
// to. The layout, the effects and the animations read and write it; each job has its own.

#include <memory>
#include <string>
#include <vector>

#include "engine/JobContext.h"
#include "engine/JobRequest.h"
#include "engine/OptionErrors.h"
#include "platform/image/Bitmap.h"

namespace quillon {

// The steps of a job in their order, each a share of the gauge, so that a long job never shows an
// empty gauge while it reduces or encodes a large image.
enum class JobStep { Drawing, Effects, Reduction, Encoding };
// The whole job's percent at position of maximum through step.
int WholeJobPercent(JobStep step, int position, int maximum);

struct JobState : JobRequest {
    // A new empty bitmap, its transparent switch the request's; the errors the request's options
    // recorded.
    explicit JobState(const JobRequest& request, const JobContext& context = {}, const OptionErrors& errors = {});
    ~JobState();
    JobState(const JobState&) = delete;
    JobState& operator=(const JobState&) = delete;

    // Its transparent switch is the job's from here on: the error image and the bevel turn it off.
    std::unique_ptr<Bitmap> WorkBitmap;
    bool ErrorFlag = false;
    std::string ErrorMessage;  // only meaningful while ErrorFlag is set
    std::vector<std::string> Warnings;

    TextRenderer& Renderer() { return *renderer_; }
    // Passes the message to the context's handler, if any, and keeps it.
    void ReportWarning(const std::string& message);
    // Raises JobCancelled when the context's cancel flag is set, JobOverTime when the job has
    // taken more processor time than the context allows.
    void StopIfCancelled() const;
    // Stops a cancelled job; otherwise moves the context's gauge (0 to 100 for the whole job) to
    // position of maximum through the step's share of it (nothing without a gauge).
    void ReportProgress(JobStep step, int position, int maximum) const;
    // A step of the drawing.
    void ReportProgress(int position, int maximum) const { ReportProgress(JobStep::Drawing, position, maximum); }

private:
    const JobContext context_;
    std::unique_ptr<TextRenderer> ownRenderer_;
    TextRenderer* renderer_;
    double startCpuSeconds_;
};

}  // namespace quillon
