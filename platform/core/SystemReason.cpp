#include "platform/core/SystemReason.h"

#include <cctype>
#include <cstring>

#include "platform/core/FullStop.h"

namespace quillon {

std::string SystemReason(int error) {
    std::string reason = std::strerror(error);
    if (!reason.empty()) reason[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(reason[0])));
    return WithFullStop(reason);
}

}  // namespace quillon
