/*
 * Defines a tree of exceptions rooted in one class over std::runtime_error, so a handler can catch
 * a single kind, a whole branch or everything through the root. Kind is virtual, so catch by
 * reference: a copy sliced to a base would report the base's kind name.
 */
#pragma once
// The platform's exception kinds. Each carries its kind name, which the command line
// prints in its error report, and the message text.

#include <stdexcept>
#include <string>

namespace quillon {

class PlatformError : public std::runtime_error {
public:
    explicit PlatformError(const std::string& message) : std::runtime_error(message) {}
    virtual const char* Kind() const noexcept { return "Exception"; }
};

// Leaves out the final semicolon, which each use below supplies.
#define QUILLON_ERROR_KIND(Name, Base, KindText)                                 \
    class Name : public Base {                                                   \
    public:                                                                      \
        explicit Name(const std::string& message) : Base(message) {}             \
        const char* Kind() const noexcept override { return KindText; }          \
    }

QUILLON_ERROR_KIND(StreamError, PlatformError, "EStreamError");
// A handler for StreamError also gets the four kinds derived from it, so place handlers for those
// before it.
QUILLON_ERROR_KIND(FileOpenError, StreamError, "EFOpenError");
QUILLON_ERROR_KIND(FileCreateError, StreamError, "EFCreateError");
QUILLON_ERROR_KIND(ReadError, StreamError, "EReadError");
QUILLON_ERROR_KIND(WriteError, StreamError, "EWriteError");
QUILLON_ERROR_KIND(ConvertError, PlatformError, "EConvertError");
QUILLON_ERROR_KIND(InvalidGraphic, PlatformError, "EInvalidGraphic");
QUILLON_ERROR_KIND(OutOfResources, PlatformError, "EOutOfResources");
QUILLON_ERROR_KIND(OutOfMemory, PlatformError, "EOutOfMemory");
QUILLON_ERROR_KIND(InvalidGraphicOperation, PlatformError, "EInvalidGraphicOperation");

#undef QUILLON_ERROR_KIND

}  // namespace quillon
