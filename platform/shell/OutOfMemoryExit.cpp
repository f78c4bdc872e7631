/*
 * Prepares an out-of-memory report in static storage, then installs a terminate handler that
 * writes it and leaves through _exit, which runs no destructors or exit handlers.
 */
#include "platform/shell/OutOfMemoryExit.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>

#include "platform/core/CoreMessages.h"

namespace quillon {

namespace {

// Made before it is needed: when memory has run out, nothing more may be allocated.
char report[256];
int exitStatus = 1;

[[noreturn]] void OnTerminate() {
    // Null when std::terminate was reached without an active exception; that case goes straight to
    // abort.
    if (const std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::bad_alloc&) {
            const ssize_t ignored = ::write(STDERR_FILENO, report, std::strlen(report));
            (void)ignored;
            ::_exit(exitStatus);
        } catch (...) {
        }
    }
    std::abort();
}

}  // namespace

void ExitOnUncaughtOutOfMemory(const std::string& programName, int exitCode) {
    exitStatus = exitCode;
    const std::string text = programName.substr(0, 128) + ": " + platmsg::OutOfMemory + "\n";
    // With the name cut to 128 bytes, report has room for a message of up to 124.
    std::memcpy(report, text.c_str(), text.size() + 1);
    std::set_terminate(OnTerminate);
}

}  // namespace quillon
