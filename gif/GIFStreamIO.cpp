/*
 * Meets a short stream in three ways: an exception, a false result, or a stop at the end.
 */
#include "gif/GIFStreamIO.h"

#include <algorithm>

#include "gif/GIFMessages.h"
#include "reduce/GIFException.h"

namespace quillon {

void ReadExact(Stream& stream, void* buffer, std::size_t count) {
    if (stream.Read(buffer, count) != count) throw GIFException(gifmsg::PrematureEnd);
}

bool TryReadByte(Stream& stream, std::uint8_t& value) { return stream.Read(&value, 1) == 1; }

void SkipBytes(Stream& stream, std::size_t count) {
    if (count == 0) return;
    const std::int64_t position = stream.Position();
    // The floor of 0 prevents a backward seek from beyond the end. Skipping 10 with 4 left moves
    // 4.
    const std::int64_t left = std::max<std::int64_t>(0, stream.Size() - position);
    stream.Seek(std::min(static_cast<std::int64_t>(count), left), SeekOrigin::Current);
}

}  // namespace quillon
