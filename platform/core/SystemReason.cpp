#include "platform/core/SystemReason.h"

#include <cctype>
#include <cstring>

namespace quillon {

std::string SystemReason(int error) {
    std::string reason = std::strerror(error);
    if (!reason.empty()) reason[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(reason[0])));
    return reason + ".";
}

}  // namespace quillon
