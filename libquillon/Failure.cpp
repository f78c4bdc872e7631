/*
 * Turns the exception being handled into a status and a text for the C API. CurrentFailure has
 * Classify throw the exception again and sort it by type, from the particular types down to
 * std::exception and then everything else. If making the answer itself throws, the result is the
 * out-of-memory status with an empty text, so nothing escapes.
 */
#include "libquillon/Failure.h"

#include <exception>
#include <new>

#include "engine/Job.h"
#include "libquillon/LibraryMessages.h"
#include "platform/core/CoreMessages.h"
#include "platform/core/Errors.h"
#include "platform/image/ImageMessages.h"
#include "platform/text/TextMessages.h"
#include "reduce/GIFException.h"

namespace quillon {

namespace {

// Handlers are tried from top to bottom, so a derived type must stand above its base or the base's
// handler takes it. With no exception being handled, the bare throw would end the program.
Failure Classify() {
    try {
        throw;
    } catch (const ErrorImageUnavailable& error) {
        return {QUILLON_ERROR_OPTION, error.what()};
    } catch (const GIFException& error) {
        // The image's size against the pixel limit and the file format's bounds.
        return {QUILLON_ERROR_LIMIT, error.what()};
    } catch (const FileCreateError& error) {
        return {QUILLON_ERROR_OUTPUT, error.what()};
    } catch (const WriteError& error) {
        return {QUILLON_ERROR_OUTPUT, error.what()};
    } catch (const StreamError& error) {
        return {QUILLON_ERROR_UNREADABLE_INPUT, error.what()};
    } catch (const ConvertError& error) {
        return {QUILLON_ERROR_VALUE, error.what()};
    } catch (const OutOfMemory& error) {
        return {QUILLON_ERROR_OUT_OF_MEMORY, error.what()};
    } catch (const OutOfResources& error) {
        const std::string message = error.what();
        // One type covers several causes, and only the text tells them apart. It must equal the
        // constant exactly, or the status becomes the general failure.
        return {message == platmsg::NoFontInstalled ? QUILLON_ERROR_NO_FONT : QUILLON_ERROR_FAILED, message};
    } catch (const InvalidGraphic& error) {
        const std::string message = error.what();
        return {message == platmsg::InvalidBitmap ? QUILLON_ERROR_UNREADABLE_INPUT : QUILLON_ERROR_FAILED, message};
    } catch (const std::bad_alloc&) {
        return {QUILLON_ERROR_OUT_OF_MEMORY, platmsg::OutOfMemory};
    } catch (const std::exception& error) {
        return {QUILLON_ERROR_FAILED, error.what()};
    } catch (...) {
        return {QUILLON_ERROR_FAILED, libmsg::UnknownFailure};
    }
}

}  // namespace

Failure CurrentFailure() noexcept {
    try {
        return Classify();
    } catch (...) {
        // No memory left even for the message's copy.
        return {QUILLON_ERROR_OUT_OF_MEMORY, {}};
    }
}

}  // namespace quillon
