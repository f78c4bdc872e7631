#include "platform/core/PendingNames.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>

namespace quillon {

namespace {

static_assert(std::atomic<char*>::is_always_lock_free, "the signal handler reads the table");

// A slot holds nothing, a name being made (its pointer with the lowest bit set) or a pending name.
// Names leave a slot by compare-and-exchange only, so that exactly one of the owner and a handler
// takes each, and a handler that took one reads a text its owner then never frees. The table
// grows by chunks, which stay for the life of the process.
constexpr std::uintptr_t BeingMadeBit = 1;

struct Chunk {
    std::array<std::atomic<char*>, 64> slots{};
    std::atomic<Chunk*> next{nullptr};
};

Chunk table;  // constant-initialised: a handler may run before anything else has

char* BeingMade(char* name) { return reinterpret_cast<char*>(reinterpret_cast<std::uintptr_t>(name) | BeingMadeBit); }
bool IsBeingMade(const char* name) { return (reinterpret_cast<std::uintptr_t>(name) & BeingMadeBit) != 0; }

std::atomic<char*>& TakeFreeSlot(char* value) {
    for (Chunk* chunk = &table;;) {
        for (std::atomic<char*>& slot : chunk->slots) {
            char* expected = nullptr;
            if (slot.load(std::memory_order_relaxed) == nullptr &&
                slot.compare_exchange_strong(expected, value, std::memory_order_acq_rel))
                return slot;
        }
        Chunk* next = chunk->next.load(std::memory_order_acquire);
        if (next == nullptr) {
            auto fresh = std::make_unique<Chunk>();
            // Another thread may have added one meanwhile; then next is that one.
            if (chunk->next.compare_exchange_strong(next, fresh.get(), std::memory_order_acq_rel)) next = fresh.release();
        }
        chunk = next;
    }
}

constexpr std::array<int, 3> CleanupSignals{SIGINT, SIGTERM, SIGHUP};

// The handlers are installed while any name is pending and the previous ones given back when none
// is, as a single writer's would be. The lock covers only that bookkeeping, never a write, and no
// handler takes it; the previous actions are written only while none of ours is installed.
std::mutex installing;
std::size_t holders = 0;
std::array<struct sigaction, CleanupSignals.size()> previousActions{};
std::array<bool, CleanupSignals.size()> handled{};

// A child forked while names are pending starts a process of its own: the names it inherits
// are its parent's, and so is the count of their holders, whose threads the child lacks. The
// fork handlers empty the child's table without removing a name, give back the handlers, and
// start a new count; an object made before the fork then leaves the child's table alone.
std::atomic<unsigned> processNumber{0};
std::once_flag forkHandlersRegistered;

void LockForFork() { installing.lock(); }
void UnlockInParent() { installing.unlock(); }
void StartChildWithoutNames() {
    for (Chunk* chunk = &table; chunk != nullptr; chunk = chunk->next.load(std::memory_order_acquire)) {
        for (std::atomic<char*>& slot : chunk->slots) slot.store(nullptr, std::memory_order_release);
    }
    if (holders > 0) {
        for (std::size_t i = 0; i < CleanupSignals.size(); ++i) {
            if (handled[i]) ::sigaction(CleanupSignals[i], &previousActions[i], nullptr);
        }
    }
    holders = 0;
    processNumber.fetch_add(1, std::memory_order_relaxed);
    installing.unlock();
}

void RemovePendingNames() {
    for (Chunk* chunk = &table; chunk != nullptr; chunk = chunk->next.load(std::memory_order_acquire)) {
        for (std::atomic<char*>& slot : chunk->slots) {
            char* name = slot.load(std::memory_order_acquire);
            while (name != nullptr) {
                // The thread making it holds these signals off meanwhile, so it is another thread,
                // and the name is known once its one call returns.
                if (IsBeingMade(name)) {
                    name = slot.load(std::memory_order_acquire);
                    continue;
                }
                if (slot.compare_exchange_weak(name, nullptr, std::memory_order_acq_rel)) {
                    ::unlink(name);
                    break;
                }
            }
        }
    }
}

void RemovePendingNamesAndResignal(int signal) {
    const int savedErrno = errno;
    RemovePendingNames();
    for (std::size_t i = 0; i < CleanupSignals.size(); ++i) {
        if (CleanupSignals[i] == signal) ::sigaction(signal, &previousActions[i], nullptr);
    }
    ::raise(signal);
    errno = savedErrno;
}

void HoldHandlers() {
    std::call_once(forkHandlersRegistered, [] { ::pthread_atfork(LockForFork, UnlockInParent, StartChildWithoutNames); });
    const std::lock_guard<std::mutex> lock(installing);
    if (holders++ > 0) return;
    struct sigaction action {};
    action.sa_handler = RemovePendingNamesAndResignal;
    sigemptyset(&action.sa_mask);
    for (int signal : CleanupSignals) sigaddset(&action.sa_mask, signal);
    for (std::size_t i = 0; i < CleanupSignals.size(); ++i) {
        ::sigaction(CleanupSignals[i], nullptr, &previousActions[i]);
        // A signal the process ignores (as under nohup) stays ignored.
        handled[i] = previousActions[i].sa_handler != SIG_IGN;
        if (handled[i]) ::sigaction(CleanupSignals[i], &action, nullptr);
    }
}

void ReleaseHandlers() {
    const int savedErrno = errno;
    const std::lock_guard<std::mutex> lock(installing);
    if (--holders == 0) {
        for (std::size_t i = 0; i < CleanupSignals.size(); ++i) {
            if (handled[i]) ::sigaction(CleanupSignals[i], &previousActions[i], nullptr);
        }
    }
    errno = savedErrno;
}

// Holds the cleanup signals off this thread for its lifetime: a handler that ran here while this
// thread makes a name would wait for it forever.
class SignalsHeld {
public:
    SignalsHeld() {
        sigset_t set;
        sigemptyset(&set);
        for (int signal : CleanupSignals) sigaddset(&set, signal);
        ::pthread_sigmask(SIG_BLOCK, &set, &previous_);
    }
    ~SignalsHeld() {
        const int savedErrno = errno;
        ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
        errno = savedErrno;
    }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t previous_;
};

}  // namespace

PendingName::~PendingName() { Forget(); }

bool PendingName::Make(const std::string& path, const std::function<bool(const char*)>& make) {
    Forget();
    process_ = processNumber.load(std::memory_order_relaxed);
    auto name = std::make_unique<char[]>(path.size() + 1);
    std::memcpy(name.get(), path.c_str(), path.size() + 1);
    // Installed before the name can exist, so that no stop falls between its making and its handler.
    HoldHandlers();
    const SignalsHeld held;
    std::atomic<char*>* taken = nullptr;
    try {
        taken = &TakeFreeSlot(BeingMade(name.get()));
    } catch (...) {
        ReleaseHandlers();  // no memory for another chunk of slots
        throw;
    }
    std::atomic<char*>& slot = *taken;
    if (!make(name.get())) {
        slot.store(nullptr, std::memory_order_release);
        ReleaseHandlers();
        return false;
    }
    slot.store(name.get(), std::memory_order_release);
    slot_ = &slot;
    name_ = name.release();
    return true;
}

void PendingName::Forget() {
    if (slot_ == nullptr) return;
    if (process_ != processNumber.load(std::memory_order_relaxed)) {
        // Made by the parent of this forked child: its table no longer holds the name.
        delete[] name_;
    } else {
        char* expected = name_;
        // A handler that took the name is removing it, and the process is ending: its text stays.
        if (slot_->compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel)) delete[] name_;
        ReleaseHandlers();
    }
    slot_ = nullptr;
    name_ = nullptr;
}

PendingNameHandlers::PendingNameHandlers() : process_(processNumber.load(std::memory_order_relaxed)) { HoldHandlers(); }

PendingNameHandlers::~PendingNameHandlers() {
    if (process_ == processNumber.load(std::memory_order_relaxed)) ReleaseHandlers();
}

}  // namespace quillon
