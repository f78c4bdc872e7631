/*
 * Builds the stream base's helpers on the virtual Read, Write and Seek, then implements one stream
 * over a POSIX descriptor and one over a byte vector. Plain Read and Write report a short transfer
 * only by their count; ReadBuffer and WriteBuffer turn it into an exception, and ReadByte goes
 * through ReadBuffer. A file's position and size come from seeking, so a descriptor that cannot
 * seek throws StreamError for both.
 */
#include "platform/core/Stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/core/Errors.h"
#include "platform/core/CoreMessages.h"
#include "platform/core/SystemReason.h"

namespace quillon {

// Measures by moving to the end and back: the position is the same on return, but anything sharing
// it sees it move meanwhile.
std::int64_t Stream::Size() {
    const std::int64_t here = Position();
    const std::int64_t end = Seek(0, SeekOrigin::End);
    Seek(here, SeekOrigin::Begin);
    return end;
}

void Stream::ReadBuffer(void* buffer, std::size_t count) {
    // A zero count never reaches Read. After a short read the bytes already taken stay consumed,
    // since the position is not put back.
    if (count != 0 && Read(buffer, count) != count) throw ReadError(platmsg::StreamReadError);
}

void Stream::WriteBuffer(const void* buffer, std::size_t count) {
    if (count != 0 && Write(buffer, count) != count) throw WriteError(platmsg::StreamWriteError);
}

std::uint8_t Stream::ReadByte() {
    std::uint8_t value = 0;
    ReadBuffer(&value, 1);
    return value;
}

FileStream::FileStream(const std::string& fileName, FileMode mode) : fileName_(fileName) {
    switch (mode) {
        case FileMode::OpenRead:
            fd_ = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
            break;
        case FileMode::OpenReadWrite:
            fd_ = ::open(fileName.c_str(), O_RDWR | O_CLOEXEC);
            break;
        case FileMode::Create:
            fd_ = ::open(fileName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
            break;
    }
    if (fd_ < 0) {
        const std::string reason = SystemReason(errno);
        if (mode == FileMode::Create) throw FileCreateError(platmsg::CannotCreateFile(fileName, reason));
        throw FileOpenError(platmsg::CannotOpenFile(fileName, reason));
    }
    // Opening a directory read-only succeeds, so it is refused here. The destructor does not run
    // when a constructor throws, hence the close by hand.
    struct stat info {};
    if (::fstat(fd_, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        throw FileOpenError(platmsg::CannotOpenFile(fileName, SystemReason(EISDIR)));
    }
}

FileStream::~FileStream() {
    if (fd_ >= 0) ::close(fd_);
}

namespace {

// Repeats a read or write call until count bytes have moved, the end is met or it fails;
// returns how many moved. A call interrupted by a signal is simply repeated.
template <typename Byte, typename Call>
std::size_t TransferAll(Byte* bytes, std::size_t count, Call call) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = call(bytes + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        // An error ends the loop just as the end of the file does: if 6 of 10 bytes moved before
        // it, the result is 6.
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

}  // namespace

std::size_t FileStream::Read(void* buffer, std::size_t count) {
    return TransferAll(static_cast<std::uint8_t*>(buffer), count,
                       [this](std::uint8_t* at, std::size_t n) { return ::read(fd_, at, n); });
}

std::size_t FileStream::Write(const void* buffer, std::size_t count) {
    return TransferAll(static_cast<const std::uint8_t*>(buffer), count,
                       [this](const std::uint8_t* at, std::size_t n) { return ::write(fd_, at, n); });
}

std::int64_t FileStream::Seek(std::int64_t offset, SeekOrigin origin) {
    const int whence = origin == SeekOrigin::Begin ? SEEK_SET : origin == SeekOrigin::Current ? SEEK_CUR : SEEK_END;
    const off_t result = ::lseek(fd_, static_cast<off_t>(offset), whence);
    if (result < 0) throw StreamError(platmsg::StreamSeekError);
    return result;
}

std::size_t MemoryStream::Read(void* buffer, std::size_t count) {
    // Seek may leave the position past the end; without this test the unsigned subtraction below
    // would wrap.
    if (position_ >= bytes_.size()) return 0;
    const std::size_t n = std::min(count, bytes_.size() - position_);
    std::memcpy(buffer, bytes_.data() + position_, n);
    position_ += n;
    return n;
}

std::size_t MemoryStream::Write(const void* buffer, std::size_t count) {
    if (count == 0) return 0;
    // A write past the end fills the gap with zeros: with 4 bytes held and position 6, writing 2
    // makes 8, bytes 4 and 5 being zero.
    if (position_ + count > bytes_.size()) bytes_.resize(position_ + count);
    std::memcpy(bytes_.data() + position_, buffer, count);
    position_ += count;
    return count;
}

std::int64_t MemoryStream::Seek(std::int64_t offset, SeekOrigin origin) {
    std::int64_t base = 0;
    if (origin == SeekOrigin::Current) base = static_cast<std::int64_t>(position_);
    if (origin == SeekOrigin::End) base = static_cast<std::int64_t>(bytes_.size());
    // With 10 bytes held, offset -3 from End gives 7. Only a target below zero is refused, before
    // the position changes.
    const std::int64_t target = base + offset;
    if (target < 0) throw StreamError(platmsg::StreamSeekError);
    position_ = static_cast<std::size_t>(target);
    return target;
}

void MemoryStream::Clear() {
    bytes_.clear();
    position_ = 0;
}

}  // namespace quillon
