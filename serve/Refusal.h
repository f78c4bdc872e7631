#pragma once
// A request the service answers with an error status instead of an image.

#include <stdexcept>
#include <string>

namespace quillon {

class Refusal : public std::runtime_error {
public:
    // reason: the short text the client and the log see; code: the refusal's name in the metrics.
    Refusal(int status, std::string code, const std::string& reason)
        : std::runtime_error(reason), status_(status), code_(std::move(code)) {}
    int Status() const { return status_; }
    const std::string& Code() const { return code_; }

private:
    int status_;
    std::string code_;
};

}  // namespace quillon
