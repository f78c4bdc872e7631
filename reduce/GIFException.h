#pragma once
// The one exception class of the GIF and colour code. It lives with the colour reduction, the
// lowest layer that raises it; each layer keeps its own texts (GIFMessages.h).

#include <string>

#include "platform/core/Errors.h"

namespace quillon {

class GIFException : public InvalidGraphic {
public:
    explicit GIFException(const std::string& message) : InvalidGraphic(message) {}
    const char* Kind() const noexcept override { return "GIFException"; }
};

}  // namespace quillon
