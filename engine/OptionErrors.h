#pragma once
// The option errors one parse records: they never stop it, and the latest message wins.

#include <string>

namespace quillon {

struct OptionErrors {
    bool Any = false;
    std::string Message;  // the last recorded; empty while none is

    void Record(const std::string& message) {
        Any = true;
        Message = message;
    }
};

}  // namespace quillon
