#pragma once
// The lines of a batch, read one at a time as they arrive, so that a batch from a pipe runs each
// line before the next is written and an endless one runs in constant memory.

#include <cstddef>
#include <optional>
#include <string>

namespace quillon {

// The longest batch line taken; a longer one is an error of that line and is skipped.
inline constexpr std::size_t MaxBatchLineBytes = std::size_t{1} << 20;

struct BatchLine {
    std::size_t number = 0;  // from 1
    std::string text;        // without its LF; empty when tooLong
    bool tooLong = false;
};

class BatchInput {
public:
    // Opens the file (source "-" is standard input). A file that cannot be opened, or a folder,
    // fails with FileOpenError.
    explicit BatchInput(const std::string& source);
    ~BatchInput();
    BatchInput(const BatchInput&) = delete;
    BatchInput& operator=(const BatchInput&) = delete;

    // The next line, nullopt at the end. Takes only what the source has ready, so that a line is
    // returned as soon as its LF arrives. A NUL byte fails with ReadError (appmsg::BatchNotText):
    // no option string holds one, and a device such as /dev/zero would otherwise never end. A
    // read that fails fails with ReadError too.
    std::optional<BatchLine> Next();

    // The number of lines of a regular file, counted when it was opened; none for a pipe, a
    // terminal or a device, whose end cannot be known in advance.
    std::optional<std::size_t> TotalLines() const { return totalLines_; }
    // The number of the line being read (the last one returned, until the next starts).
    std::size_t LineNumber() const { return lineNumber_; }

private:
    // Refills the buffer with what the source has; false at its end.
    bool Fill();

    int fd_ = -1;
    bool ownsFd_ = false;
    std::optional<std::size_t> totalLines_;
    std::size_t lineNumber_ = 0;
    char buffer_[65536];
    std::size_t begin_ = 0, end_ = 0;  // the unread part of buffer_
};

}  // namespace quillon
