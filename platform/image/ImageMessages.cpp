/*
 * Builds the error texts that carry values, joining fixed pieces from the header with reasons,
 * names and numbers.
 */
#include "platform/image/ImageMessages.h"

namespace quillon::platmsg {

std::string DamagedPicture(const std::string& reason) { return Damaged + reason; }

std::string PictureUnreadable(const std::string& fileName, const std::string& reason) {
    // CannotReadPicture already ends with the opening quote, so only the closing one is added
    // here.
    return CannotReadPicture + fileName + "\": " + reason;
}

std::string BitmapTooLarge(long long width, long long height) {
    return "Bitmap image is too large (" + std::to_string(width) + " x " + std::to_string(height) + " pixels)";
}

std::string PictureSideTooLong(long long width, long long height, long long maxSide) {
    return BitmapTooLarge(width, height) + ": a side is over " + std::to_string(maxSide) +
           " pixels, more than a GIF can show";
}

std::string JpegTooManyScans(int maxScans) {
    return "Bitmap image is a JPEG of more than " + std::to_string(maxScans) + " scans";
}

std::string PictureNeedsTooMuchMemory(unsigned long long bytes) {
    // The shift divides by 1048576 and drops the remainder: 1572864 bytes reads as 1 MiB.
    return "Bitmap image needs more than " + std::to_string(bytes >> 20) + " MiB to decode";
}

}  // namespace quillon::platmsg
