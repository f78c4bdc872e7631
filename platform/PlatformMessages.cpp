/*
 * Joins the caller's values into the platform's error texts by plain concatenation; quoted names
 * are not escaped.
 */
#include "platform/PlatformMessages.h"

namespace quillon::platmsg {

// The reason follows as a sentence of its own, so the caller supplies its capital letter and full
// stop.
std::string CannotOpenFile(const std::string& fileName, const std::string& reason) {
    return "Cannot open file \"" + fileName + "\". " + reason;
}

std::string CannotCreateFile(const std::string& fileName, const std::string& reason) {
    return "Cannot create file \"" + fileName + "\". " + reason;
}

std::string BitmapTooLarge(long long width, long long height) {
    return "Bitmap image is too large (" + std::to_string(width) + " x " + std::to_string(height) + " pixels)";
}

std::string CannotLoadFont(const std::string& path) { return "Cannot load the font \"" + path + "\""; }

// The size is printed as the caller gives it, a negative one with its sign.
std::string FontSizeTooLarge(int size) { return "Font size " + std::to_string(size) + " is too large to draw"; }

std::string NotAnInteger(const std::string& text) { return "'" + text + "' is not a valid integer value"; }

std::string CannotAssign(const std::string& source, const std::string& target) {
    return "Cannot assign a " + source + " to a " + target;
}

}  // namespace quillon::platmsg
