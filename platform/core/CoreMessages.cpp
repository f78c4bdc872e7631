/*
 * Builds the error texts that carry a variable part by plain concatenation, so names and reasons
 * appear exactly as passed, with no escaping or trimming. Nothing here throws an error of its own
 * kind; the caller puts the returned text into an exception.
 */
#include "platform/core/CoreMessages.h"

namespace quillon::platmsg {

std::string CannotOpenFile(const std::string& fileName, const std::string& reason) {
    // The reason supplies its own full stop; none is added here.
    return "Cannot open file \"" + fileName + "\". " + reason;
}

std::string CannotCreateFile(const std::string& fileName, const std::string& reason) {
    return "Cannot create file \"" + fileName + "\". " + reason;
}

std::string TextFileTooLarge(const std::string& fileName, std::size_t maxBytes) {
    return "Text file \"" + fileName + "\" is larger than " + std::to_string(maxBytes) + " bytes";
}

std::string TextFileTooTall(const std::string& fileName, std::size_t maxLines) {
    return "Text file \"" + fileName + "\" has more than " + std::to_string(maxLines) + " lines";
}

std::string NotAnInteger(const std::string& text) { return "'" + text + "' is not a valid integer value"; }

std::string CannotAssign(const std::string& source, const std::string& target) {
    return "Cannot assign a " + source + " to a " + target;
}

}  // namespace quillon::platmsg
