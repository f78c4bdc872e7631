#include "platform/shell/ChildExit.h"

#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace quillon {

int OpenExitHandle(pid_t pid) { return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)); }

ChildEnd CollectChild(pid_t pid) {
    int status = 0;
    pid_t collected;
    do {
        collected = ::waitpid(pid, &status, WNOHANG);
    } while (collected < 0 && errno == EINTR);
    if (collected == 0) return ChildEnd::Running;
    // Someone else collected it (or it was never ours): nothing says it failed.
    if (collected < 0) return ChildEnd::Succeeded;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ChildEnd::Succeeded : ChildEnd::Failed;
}

}  // namespace quillon
