/*
 * Enforces the entry limit at construction and copies out ranges cut to the entries held.
 */
#include "platform/image/Palette.h"

#include <algorithm>

#include "platform/core/Errors.h"
#include "platform/image/ImageMessages.h"

namespace quillon {

Palette::Palette(std::vector<PaletteEntry> entries) : entries_(std::move(entries)) {
    // Tests the member, since the parameter has been moved from by now.
    if (entries_.size() > MaxEntries) throw OutOfResources(platmsg::PaletteTooLarge);
}

std::size_t Palette::GetEntries(std::size_t start, std::size_t count, PaletteEntry* out) const {
    // Keeps the unsigned subtraction below from wrapping when start lies past the end.
    if (start >= entries_.size()) return 0;
    // With 16 entries, start 10 and count 10 give 6.
    const std::size_t n = std::min(count, entries_.size() - start);
    std::copy_n(entries_.begin() + static_cast<std::ptrdiff_t>(start), n, out);
    return n;
}

}  // namespace quillon
