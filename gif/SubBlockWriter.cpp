#include "gif/SubBlockWriter.h"

#include <algorithm>
#include <cstring>

#include "gif/GIFMessages.h"
#include "platform/core/Errors.h"
#include "reduce/GIFException.h"

namespace quillon {

std::size_t TGIFStream::Read(void*, std::size_t) { throw PlatformError(gifmsg::InvalidStreamOperation); }

std::size_t TGIFStream::Write(const void*, std::size_t) { throw PlatformError(gifmsg::InvalidStreamOperation); }

std::int64_t TGIFStream::Seek(std::int64_t, SeekOrigin) { throw PlatformError(gifmsg::InvalidStreamOperation); }

TGIFWriter::~TGIFWriter() {
    if (!Dirty()) return;
    try {
        Flush();
    } catch (...) {
        // The error that is unwinding the encoder is the one the caller needs to see.
    }
}

std::size_t TGIFWriter::Write(const void* buffer, std::size_t count) {
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    std::size_t left = count;
    for (;;) {
        // The full-buffer test comes first, so bytes that fill the buffer are flushed at once.
        if (BufferPosition == BufferSize) Flush();
        if (left == 0) break;
        const std::size_t n = std::min(BufferSize - BufferPosition, left);
        std::memcpy(Buffer + BufferPosition, bytes, n);
        BufferPosition += n;
        bytes += n;
        left -= n;
    }
    return count;
}

void TGIFWriter::FlushFull() {
    const bool spill = BufferPosition > BufferSize;
    const std::uint8_t spare = Buffer[BufferSize];
    BufferPosition = BufferSize;
    Flush();
    if (spill) {
        Buffer[1] = spare;
        BufferPosition = 2;
    }
}

void TGIFWriter::Flush() {
    if (BufferPosition == 0) return;
    const std::size_t held = BufferPosition;
    Buffer[0] = static_cast<std::uint8_t>(held - 1);
    // The bytes count as handed over before the write: when the target fails, destroying the
    // writer must not send them a second time.
    BufferPosition = 1;
    TargetStream.WriteBuffer(Buffer, held);
}

}  // namespace quillon
