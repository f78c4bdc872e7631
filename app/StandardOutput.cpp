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
    // that filled it (which leaves the stream's error flag and errno: an output longer than the
    // buffer fails there, and its reason must not be cleared).
    const bool earlier = std::ferror(stdout) != 0;
    if (!earlier) errno = 0;
    bool failed = std::fflush(stdout) != 0 || earlier;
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
