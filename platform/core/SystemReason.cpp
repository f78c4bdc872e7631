#include "platform/core/SystemReason.h"

#include <cctype>
#include <cstring>

#include "platform/core/FullStop.h"

namespace quillon {

std::string SystemReason(int error) {
    // strerror shares one buffer among all threads; the GNU strerror_r gives the same text
    // (translated alike) without it, either from its own tables or written into ours.
    char buffer[256];
    std::string reason = ::strerror_r(error, buffer, sizeof buffer);
    if (!reason.empty()) reason[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(reason[0])));
    return WithFullStop(reason);
}

}  // namespace quillon
