#pragma once
// Runs the preview's conversion job on a thread of its own, so that the window stays alive while
// it works: one job at a time, its progress relayed to a gauge on the GUI thread, stopped on
// request at the job's next progress point. The job reads nothing but its own request and the
// runner's context, owns its renderer while it runs, and shares only the atomic progress and
// cancel flag with the window.

#include <QObject>
#include <QStringList>
#include <atomic>
#include <exception>
#include <memory>
#include <string>
#include <thread>

#include "engine/JobRequest.h"
#include "platform/core/Gauge.h"

class QTimer;

namespace quillon {

class TextRenderer;

struct PreviewOutcome {
    enum class Ending { Done, Cancelled, Failed };
    Ending Result = Ending::Done;
    QStringList Warnings;
    std::exception_ptr Error;  // what the job raised, when it failed
};

// A gauge the job moves from its thread and the GUI thread reads.
class ProgressRelay : public Gauge {
public:
    void SetMaxValue(int value) override { maximum_ = value; }
    void SetProgress(int value) override { position_ = value; }
    int MaxValue() const { return maximum_; }
    int Progress() const { return position_; }
    void Reset() {
        maximum_ = 100;
        position_ = 0;
    }

private:
    std::atomic<int> maximum_{100};
    std::atomic<int> position_{0};
};

class PreviewJobRunner : public QObject {
    Q_OBJECT
public:
    // gauge is the GUI's own; the job's progress reaches it every few milliseconds.
    explicit PreviewJobRunner(Gauge* gauge, QObject* parent = nullptr);
    // Stops a running job first.
    ~PreviewJobRunner() override;

    bool Running() const { return worker_.joinable(); }
    // Starts the job, which writes its GIF to the request's output file; false (and nothing
    // started) while another one runs. The request is the job's own copy: nothing it reads
    // belongs to a widget.
    bool Start(JobRequest request);
    // Asks the running job to stop; Finished reports it as cancelled.
    void Cancel();
    // Cancels a running job and waits for it; Finished is not emitted for it.
    void Stop();

    // How often the gauge follows the job.
    static constexpr int GaugeIntervalMs = 30;

signals:
    // On the GUI thread, once per started job (unless stopped by Stop).
    void Finished(const quillon::PreviewOutcome& outcome);

private:
    void ShowProgress();
    // Joins the worker.
    void EndJob();

    Gauge* gauge_;
    QTimer* gaugeTimer_;
    ProgressRelay relay_;
    std::atomic<bool> cancel_{false};
    // Kept from one job to the next, so that each face is loaded once for all previews, and held
    // by one side at a time: the runner between jobs, the job while it runs, which hands it back
    // with its outcome. A job stopped meanwhile takes its renderer with it; the next one makes a
    // new one. Shared only to pass through the queued call that hands it back, which Qt copies.
    std::shared_ptr<TextRenderer> renderer_;
    std::thread worker_;
    int generation_ = 0;  // tells a stopped job's late report from the current job's
};

}  // namespace quillon
