#include "platform/image/ImageMessages.h"

namespace quillon::platmsg {

std::string BitmapTooLarge(long long width, long long height) {
    return "Bitmap image is too large (" + std::to_string(width) + " x " + std::to_string(height) + " pixels)";
}

}  // namespace quillon::platmsg
