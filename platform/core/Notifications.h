#pragma once
// Progress and warning notifications. The sender is the object that reports; the
// receiver is whatever the owner of the reporting object installed, or nothing.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Object.h"

namespace quillon {

enum class ProgressStage { Starting, Running, Ending };

struct Rect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool operator==(const Rect&) const = default;
};

using ProgressHandler = std::function<void(const Object* sender, ProgressStage stage, int percent, bool redraw,
                                           const Rect& rect, const std::string& message)>;

using WarningHandler = std::function<void(const Object* sender, std::uint8_t severity, const std::string& message)>;

}  // namespace quillon
