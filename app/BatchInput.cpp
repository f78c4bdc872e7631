/*
 * Splits a file or standard input into numbered lines through one fixed buffer. The constructor
 * opens the source and counts a regular file's lines in advance, leaving the reading position
 * alone. Next then looks for an LF in the unread part of the buffer and calls Fill once that part
 * is used up, so one line may be pieced together from several reads.
 */
#include "app/BatchInput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "app/AppMessages.h"
#include "platform/core/CoreMessages.h"
#include "platform/core/Errors.h"
#include "platform/core/SystemReason.h"

namespace quillon {

namespace {

// Lines of a regular file, read with pread so that the reading position stays at the start.
std::size_t CountLines(int fd) {
    char chunk[65536];
    std::size_t lines = 0;
    off_t offset = 0;
    // Starts as LF so that an empty file counts 0 lines; "a\nb" has one LF and an open last line,
    // which makes 2.
    char last = '\n';
    for (;;) {
        const ssize_t n = ::pread(fd, chunk, sizeof chunk, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        lines += static_cast<std::size_t>(std::count(chunk, chunk + n, '\n'));
        last = chunk[n - 1];
        offset += n;
    }
    return lines + (last != '\n' ? 1 : 0);
}

}  // namespace

BatchInput::BatchInput(const std::string& source) {
    if (source == "-") {
        fd_ = STDIN_FILENO;
    } else {
        fd_ = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) throw FileOpenError(platmsg::CannotOpenFile(source, SystemReason(errno)));
        ownsFd_ = true;
    }
    struct stat info {};
    if (::fstat(fd_, &info) != 0) return;
    if (S_ISDIR(info.st_mode)) {
        // The destructor does not run when the constructor throws, so the descriptor is closed
        // here.
        if (ownsFd_) ::close(fd_);
        throw FileOpenError(platmsg::CannotOpenFile(source, SystemReason(EISDIR)));
    }
    if (S_ISREG(info.st_mode)) totalLines_ = CountLines(fd_);
}

BatchInput::~BatchInput() {
    if (ownsFd_) ::close(fd_);
}

bool BatchInput::Fill() {
    for (;;) {
        const ssize_t n = ::read(fd_, buffer_, sizeof buffer_);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw ReadError(appmsg::CannotReadBatch + SystemReason(errno));
        begin_ = 0;
        end_ = static_cast<std::size_t>(n);
        return n > 0;
    }
}

std::optional<BatchLine> BatchInput::Next() {
    BatchLine line;
    line.number = lineNumber_ + 1;
    bool any = false;
    std::size_t length = 0;
    for (;;) {
        if (begin_ == end_ && !Fill()) break;
        any = true;
        // Set before the NUL check, so that LineNumber names the line that fails.
        lineNumber_ = line.number;
        const char* start = buffer_ + begin_;
        const std::size_t available = end_ - begin_;
        const char* stop = static_cast<const char*>(std::memchr(start, '\n', available));
        const std::size_t take = stop != nullptr ? static_cast<std::size_t>(stop - start) : available;
        if (std::memchr(start, '\0', take) != nullptr) throw ReadError(appmsg::BatchNotText);
        // Keeps counting after the text is dropped, so that the line stays over the limit up to
        // its LF.
        length += take;
        if (length > MaxBatchLineBytes) {
            line.tooLong = true;
            // What it held so far is let go at once; the rest of the line is skipped unread.
            std::string().swap(line.text);
        } else {
            line.text.append(start, take);
        }
        begin_ += take + (stop != nullptr ? 1 : 0);
        if (stop != nullptr) return line;
    }
    // A last line without an LF is still returned; after a final LF no empty line follows.
    if (!any) return std::nullopt;
    return line;
}

}  // namespace quillon
