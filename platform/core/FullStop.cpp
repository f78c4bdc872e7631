/*
 * Appends a full stop unless present; empty text becomes ".".
 */
#include "platform/core/FullStop.h"

namespace quillon {

std::string WithFullStop(const std::string& message) {
    return !message.empty() && message.back() == '.' ? message : message + ".";
}

}  // namespace quillon
