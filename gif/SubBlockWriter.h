#pragma once
// Output adapters that cut a byte stream into GIF data sub-blocks (a length byte, then 1 to 255
// bytes) on their way to the target stream.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/core/Stream.h"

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
    // One spare byte past the buffer takes the second of two bytes stored at its last position.
    std::uint8_t Buffer[BufferSize + 1] = {};
    std::size_t BufferPosition = 0;
};

// Writes data sub-blocks: byte 0 of the buffer is reserved for the length, bytes 1 to 255 hold
// data, and a full buffer goes out at once, so the data never ends with an empty sub-block.
class TGIFWriter final : public TGIFStream {
public:
    explicit TGIFWriter(Stream& target) : TGIFStream(target) { BufferPosition = 1; }
    // Flushes what is held. A failure here is swallowed: the writer is only destroyed holding
    // data while another error is already propagating.
    ~TGIFWriter() override;

    std::size_t Write(const void* buffer, std::size_t count) override;
    void WriteByte(std::uint8_t value) { WriteLowBytes(value, 1); }
    // Writes the low count bytes of value, count being 0, 1 or 2. Both bytes are always stored and
    // the position moves by count, so the code packer does not branch on how many bytes it has.
    void WriteLowBytes(std::uint32_t value, std::uint32_t count) {
        const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)};
        std::memcpy(Buffer + BufferPosition, bytes, 2);
        BufferPosition += count;
        if (BufferPosition >= BufferSize) FlushFull();
    }
    // Writes the held bytes as one sub-block (length byte and data in one target write).
    void Flush();

    // Whether data waits for a flush. Every byte written moves the position past 1 and every
    // flush moves it back, so the position is the whole record.
    bool Dirty() const { return BufferPosition > 1; }
    std::string ClassName() const override { return "TGIFWriter"; }

private:
    // Flushes a full buffer and keeps the byte that went past it.
    void FlushFull();
};

}  // namespace quillon
