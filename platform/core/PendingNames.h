#pragma once
// The temporary names of files still being written, which SIGINT, SIGTERM and SIGHUP remove
// before they end the process, so that a stop leaves no stray name in the user's folder. Any
// number of threads may hold names at once. A child forked meanwhile starts with no pending
// name: the names are its parent's to remove, and a stop of the child leaves them alone.

#include <atomic>
#include <functional>
#include <string>

namespace quillon {

// One temporary name in the process's table of pending names. The table is lock-free: a signal
// handler may run on any thread, in the middle of anything, and must never wait for a lock that
// the thread it interrupted holds.
class PendingName {
public:
    PendingName() = default;
    // Forgets the name (see Forget).
    ~PendingName();
    PendingName(const PendingName&) = delete;
    PendingName& operator=(const PendingName&) = delete;

    // Makes the name path with make (given the name; false with errno set when it fails). A stop
    // that comes while make runs waits for it to finish and then removes what it made; from then
    // on, until Forget, a stop removes the name. False, with make's errno, when make fails.
    bool Make(const std::string& path, const std::function<bool(const char*)>& make);
    // The name is gone or belongs to a finished file now: a stop no longer touches it.
    void Forget();

private:
    std::atomic<char*>* slot_ = nullptr;
    char* name_ = nullptr;
    unsigned process_ = 0;  // which process of a fork made it (see the table's fork handler)
};

// Keeps the stop handlers installed for its lifetime, so that many writes in a row (a batch)
// install them once instead of once for each temporary name. A stop while it lives and no name
// is pending ends the process as the handlers it replaced would have.
class PendingNameHandlers {
public:
    PendingNameHandlers();
    ~PendingNameHandlers();
    PendingNameHandlers(const PendingNameHandlers&) = delete;
    PendingNameHandlers& operator=(const PendingNameHandlers&) = delete;

private:
    unsigned process_ = 0;
};

}  // namespace quillon
