/*
 * Joins the error texts that carry a path or a number; a path goes in just as given, between
 * double quotation marks.
 */
#include "platform/text/TextMessages.h"

namespace quillon::platmsg {

std::string CannotLoadFont(const std::string& path) { return "Cannot load the font \"" + path + "\""; }

std::string FontSizeTooLarge(int size) { return "Font size " + std::to_string(size) + " is too large to draw"; }

std::string FontSizeNotSet(const std::string& path, int pixels) {
    return "The font \"" + path + "\" cannot be set to " + std::to_string(pixels) + " pixels";
}

}  // namespace quillon::platmsg
