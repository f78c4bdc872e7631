/*
 * Makes and writes the GIF on a worker thread, then reports to the GUI thread through a queued
 * call. Start hands the renderer to the worker; the queued call joins the thread, takes the
 * renderer back and emits Finished. Running stays true until that join, even when the GIF is
 * already written.
 */
#include "ui/PreviewJob.h"

#include <QTimer>

#include "engine/Job.h"
#include "platform/text/TextRenderer.h"

namespace quillon {

PreviewJobRunner::PreviewJobRunner(Gauge* gauge, QObject* parent)
    : QObject(parent), gauge_(gauge), gaugeTimer_(new QTimer(this)) {
    gaugeTimer_->setInterval(GaugeIntervalMs);
    connect(gaugeTimer_, &QTimer::timeout, this, &PreviewJobRunner::ShowProgress);
}

PreviewJobRunner::~PreviewJobRunner() { Stop(); }

bool PreviewJobRunner::Start(JobRequest request) {
    if (Running()) return false;
    std::shared_ptr<TextRenderer> renderer = renderer_ ? std::move(renderer_) : std::make_shared<TextRenderer>();
    cancel_ = false;
    relay_.Reset();
    if (gauge_ != nullptr) {
        gauge_->SetMaxValue(100);
        gauge_->SetProgress(0);
    }
    gaugeTimer_->start();
    const int generation = ++generation_;
    worker_ = std::thread([this, generation, request = std::move(request), renderer = std::move(renderer)]() mutable {
        PreviewOutcome outcome;
        try {
            JobContext context;
            context.Progress = &relay_;
            context.Cancel = &cancel_;
            context.Renderer = renderer.get();
            JobResult result = MakeGif(request, context);
            WriteGif(result);
            for (const std::string& warning : result.Warnings) outcome.Warnings << QString::fromStdString(warning);
        } catch (const JobCancelled&) {
            outcome.Result = PreviewOutcome::Ending::Cancelled;
        } catch (...) {
            outcome.Result = PreviewOutcome::Ending::Failed;
            outcome.Error = std::current_exception();
        }
        // Delivered on the GUI thread; dropped unseen when the runner is gone by then.
        QMetaObject::invokeMethod(
            this,
            [this, generation, outcome, renderer = std::move(renderer)] {
                // If job 3 has queued its report when Stop raises the count to 4, the report is
                // dropped here; otherwise it could end a later job.
                if (generation != generation_) return;
                EndJob();
                // The worker has ended, and with it its hold on the renderer.
                renderer_ = renderer;
                // Comes last, when Running is already false, so a handler can start the next job
                // directly.
                emit Finished(outcome);
            },
            Qt::QueuedConnection);
    });
    return true;
}

void PreviewJobRunner::Cancel() { cancel_ = true; }

void PreviewJobRunner::Stop() {
    if (!Running()) return;
    cancel_ = true;
    // Blocks the calling thread until the worker returns.
    EndJob();
    ++generation_;
}

void PreviewJobRunner::EndJob() {
    // Running tests joinable, so the join is what frees the runner; assigning a new thread over a
    // joinable one would terminate the program.
    if (worker_.joinable()) worker_.join();
    gaugeTimer_->stop();
}

void PreviewJobRunner::ShowProgress() {
    if (gauge_ == nullptr) return;
    gauge_->SetMaxValue(relay_.MaxValue());
    gauge_->SetProgress(relay_.Progress());
}

}  // namespace quillon
