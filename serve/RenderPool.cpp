/*
 * Runs submitted tasks on a fixed set of threads, oldest first. One mutex guards the queue, the
 * running count and the stop flag. TrySubmit wakes one worker, the destructor all of them.
 */
#include "serve/RenderPool.h"

#include <algorithm>

#include "platform/text/TextRenderer.h"

namespace quillon {

RenderPool::RenderPool(std::size_t threads, std::size_t queueLimit) : queueLimit_(queueLimit) {
    for (std::size_t i = 0; i < std::max<std::size_t>(threads, 1); ++i) threads_.emplace_back([this] { Work(); });
}

RenderPool::~RenderPool() {
    {
        // Set under the lock, so no worker can miss it between testing the condition and going to
        // sleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    taskAdded_.notify_all();
    threads_.clear();  // joins
}

bool RenderPool::TrySubmit(Task task) {
    {
        std::lock_guard lock(mutex_);
        // Queued and running tasks count together: 2 threads with a limit of 3 hold 5 at most.
        if (tasks_.size() + running_ >= threads_.size() + queueLimit_) return false;
        tasks_.push_back(std::move(task));
    }
    taskAdded_.notify_one();
    return true;
}

std::size_t RenderPool::Waiting() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

std::size_t RenderPool::Running() const {
    std::lock_guard lock(mutex_);
    return running_;
}

void RenderPool::Work() {
    // Each thread keeps its faces loaded for all the images it makes.
    TextRenderer renderer;
    for (;;) {
        Task task;
        {
            std::unique_lock lock(mutex_);
            taskAdded_.wait(lock, [this] { return !tasks_.empty() || stopping_; });
            if (tasks_.empty()) return;
            task = std::move(tasks_.front());
            tasks_.pop_front();
            ++running_;
        }
        // Runs unlocked, so other threads can submit and take tasks meanwhile.
        task(renderer);
        std::lock_guard lock(mutex_);
        --running_;
    }
}

}  // namespace quillon
