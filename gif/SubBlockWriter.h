#pragma once
// Output adapters that cut a byte stream into GIF data sub-blocks (a length byte, then 1 to 255
// bytes) on their way to the target stream.

#include <cstddef>
#include <cstdint>

#include "platform/Stream.h"

namespace quillon {

// A write-only buffer of 256 bytes in front of a target stream. The generic read, write and seek
// operations fail with "Invalid stream operation": only a derived writer knows how to fill it.
class TGIFStream : public Stream {
public:
    static constexpr std::size_t BufferSize = 256;

    explicit TGIFStream(Stream& target) : TargetStream(target) {}

    std::size_t Read(void* buffer, std::size_t count) override;
    std::size_t Write(const void* buffer, std::size_t count) override;
    std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override;

    std::string ClassName() const override { return "TGIFStream"; }

protected:
    Stream& TargetStream;
    std::uint8_t Buffer[BufferSize] = {};
    std::size_t BufferPosition = 0;
};

// Writes data sub-blocks: byte 0 of the buffer is reserved for the length, bytes 1 to 255 hold
// data, and a full buffer goes out at once, so the data never ends with an empty sub-block.
class TGIFWriter final : public TGIFStream {
public:
    explicit TGIFWriter(Stream& target) : TGIFStream(target) { BufferPosition = 1; }
    // Flushes what is held when data arrived since the last flush. A failure here is swallowed:
    // the writer is only destroyed unflushed while another error is already propagating.
    ~TGIFWriter() override;

    std::size_t Write(const void* buffer, std::size_t count) override;
    void WriteByte(std::uint8_t value) {
        Dirty = true;
        Buffer[BufferPosition++] = value;
        if (BufferPosition == BufferSize) Flush();
    }
    // Writes the held bytes as one sub-block (length byte and data in one target write).
    void Flush();

    bool IsDirty() const { return Dirty; }
    std::string ClassName() const override { return "TGIFWriter"; }

private:
    bool Dirty = false;
};

}  // namespace quillon
