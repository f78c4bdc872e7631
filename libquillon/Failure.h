#pragma once
// The C API's status for the failure a conversion raised.

#include <quillon/quillon.h>

#include <string>

namespace quillon {

struct Failure {
    quillon_status Status;
    std::string Message;
};

// The status and message of the exception being handled; call it only inside a catch block.
Failure CurrentFailure() noexcept;

}  // namespace quillon
