#include "gif/GIFStreamIO.h"

#include "gif/GIFException.h"

namespace quillon {

void ReadExact(Stream& stream, void* buffer, std::size_t count) {
    if (stream.Read(buffer, count) != count) throw GIFException(gifmsg::PrematureEnd);
}

}  // namespace quillon
