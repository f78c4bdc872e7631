#pragma once
// Byte streams with a position: the abstract base, a file stream and a memory stream.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace quillon {

enum class SeekOrigin { Begin, Current, End };

class Stream : public Object {
public:
    // Reads up to count bytes; returns how many were read (0 at the end).
    virtual std::size_t Read(void* buffer, std::size_t count) = 0;
    // Writes up to count bytes; returns how many were written.
    virtual std::size_t Write(const void* buffer, std::size_t count) = 0;
    // Moves the position and returns the new one.
    virtual std::int64_t Seek(std::int64_t offset, SeekOrigin origin) = 0;

    std::int64_t Position() { return Seek(0, SeekOrigin::Current); }
    void SetPosition(std::int64_t position) { Seek(position, SeekOrigin::Begin); }
    virtual std::int64_t Size();

    // Like Read and Write, but a short transfer is a ReadError ("Stream read error")
    // or a WriteError ("Stream write error").
    void ReadBuffer(void* buffer, std::size_t count);
    void WriteBuffer(const void* buffer, std::size_t count);
    void WriteByte(std::uint8_t value) { WriteBuffer(&value, 1); }
    std::uint8_t ReadByte();

    std::string ClassName() const override { return "TStream"; }
};

enum class FileMode { OpenRead, Create, OpenReadWrite };

class FileStream : public Stream {
public:
    // OpenRead fails with "Cannot open file \"NAME\". REASON", Create with
    // "Cannot create file \"NAME\". REASON", REASON being the system's text.
    FileStream(const std::string& fileName, FileMode mode);
    ~FileStream() override;

    std::size_t Read(void* buffer, std::size_t count) override;
    std::size_t Write(const void* buffer, std::size_t count) override;
    std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override;

    const std::string& FileName() const { return fileName_; }
    std::string ClassName() const override { return "TFileStream"; }

private:
    std::string fileName_;
    int fd_ = -1;
};

class MemoryStream : public Stream {
public:
    MemoryStream() = default;
    explicit MemoryStream(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

    std::size_t Read(void* buffer, std::size_t count) override;
    std::size_t Write(const void* buffer, std::size_t count) override;
    std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override;
    std::int64_t Size() override { return static_cast<std::int64_t>(bytes_.size()); }

    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    std::vector<std::uint8_t>& Bytes() { return bytes_; }
    void Clear();

    std::string ClassName() const override { return "TMemoryStream"; }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

}  // namespace quillon
