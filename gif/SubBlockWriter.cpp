#include "gif/SubBlockWriter.h"

#include <algorithm>
#include <cstring>

#include "gif/GIFException.h"
#include "platform/Errors.h"

namespace quillon {

std::size_t TGIFStream::Read(void*, std::size_t) { throw PlatformError(gifmsg::InvalidStreamOperation); }

std::size_t TGIFStream::Write(const void*, std::size_t) { throw PlatformError(gifmsg::InvalidStreamOperation); }

std::int64_t TGIFStream::Seek(std::int64_t, SeekOrigin) { throw PlatformError(gifmsg::InvalidStreamOperation); }

TGIFWriter::~TGIFWriter() {
    if (!Dirty) return;
    try {
        Flush();
    } catch (...) {
        // The error that is unwinding the encoder is the one the caller needs to see.
    }
}

std::size_t TGIFWriter::Write(const void* buffer, std::size_t count) {
    // An empty write adds nothing: marking the writer dirty would end the data with an empty
    // sub-block, which a decoder takes for the block terminator.
    if (count == 0) return 0;
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    std::size_t left = count;
    for (;;) {
        // The full-buffer test comes first, so bytes that fill the buffer are flushed at once.
        if (BufferPosition == BufferSize) Flush();
        if (left == 0) break;
        const std::size_t n = std::min(BufferSize - BufferPosition, left);
        std::memcpy(Buffer + BufferPosition, bytes, n);
        // Marked after every copy: a flush earlier in this write cleared the mark, and the bytes
        // copied since must not be lost when the writer is destroyed.
        Dirty = true;
        BufferPosition += n;
        bytes += n;
        left -= n;
    }
    return count;
}

void TGIFWriter::Flush() {
    if (BufferPosition == 0) return;
    const std::size_t held = BufferPosition;
    Buffer[0] = static_cast<std::uint8_t>(held - 1);
    // The bytes count as handed over before the write: when the target fails, destroying the
    // writer must not send them a second time.
    BufferPosition = 1;
    Dirty = false;
    TargetStream.WriteBuffer(Buffer, held);
}

}  // namespace quillon
