#include "app/StandardOutput.h"

#include <cerrno>
#include <cstdio>

#include "app/AppMessages.h"
#include "app/ErrorReport.h"
#include "app/JobOutcome.h"
#include "platform/core/SystemReason.h"

namespace quillon {

int FinishStandardOutput() {
    // A buffered write fails only when the buffer goes out: at the flush, or at an earlier write
    // that filled it (which leaves the stream's error flag and errno).
    // errno is cleared only when no write has failed yet: the one that did left its reason there.
    const bool failedEarlier = std::ferror(stdout) != 0;
    if (!failedEarlier) errno = 0;
    bool failed = std::fflush(stdout) != 0 || failedEarlier;
    int error = errno;
    // A network file system may report a failed write only when the file is closed.
    if (std::fclose(stdout) != 0 && !failed) {
        failed = true;
        error = errno;
    }
    if (!failed) return ExitSuccess;
    PrintReport(ReportLine(appmsg::CannotWriteOutput + SystemReason(error != 0 ? error : EIO)));
    return ExitPlatformError;
}

}  // namespace quillon
