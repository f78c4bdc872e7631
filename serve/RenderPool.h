#pragma once
// The threads that make the images, each with a text renderer of its own, fed from a bounded
// queue: a request that finds the queue full is refused at once rather than left to wait.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace quillon {

class TextRenderer;

class RenderPool {
public:
    using Task = std::function<void(TextRenderer&)>;

    // threads: at least 1; queueLimit: tasks that may wait for a thread besides those running.
    RenderPool(std::size_t threads, std::size_t queueLimit);
    // Runs every task already queued, then ends the threads.
    ~RenderPool();
    RenderPool(const RenderPool&) = delete;
    RenderPool& operator=(const RenderPool&) = delete;

    // False, and the task is dropped, when every thread is busy and queueLimit tasks already wait.
    bool TrySubmit(Task task);
    std::size_t Waiting() const;
    std::size_t Running() const;
    std::size_t Threads() const { return threads_.size(); }

private:
    void Work();

    const std::size_t queueLimit_;
    mutable std::mutex mutex_;
    std::condition_variable taskAdded_;
    std::deque<Task> tasks_;
    std::size_t running_ = 0;
    bool stopping_ = false;
    std::vector<std::jthread> threads_;
};

}  // namespace quillon
