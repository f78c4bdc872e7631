// The configuration and the renderer handles of the C API.

#include <filesystem>
#include <new>
#include <string>

#include "libquillon/Failure.h"
#include "libquillon/Handles.h"
#include "libquillon/LibraryMessages.h"
#include "reduce/IndexedBitmap.h"

using namespace quillon;

namespace {

// The message of the last failed quillon_renderer_new, which has no result to carry it.
thread_local std::string rendererMessage;

// Keeps the text in the thread's own variable and points out at it, so the pointer holds only
// until the next failure on the same thread. If storing the text throws, the caller gets an empty
// one, and the status is returned in either case.
quillon_status RendererFailure(quillon_status status, std::string message, const char** out) noexcept {
    try {
        rendererMessage = std::move(message);
    } catch (...) {
        rendererMessage.clear();
    }
    if (out) *out = rendererMessage.c_str();
    return status;
}

}  // namespace

extern "C" {

const char* quillon_version(void) { return QUILLON_VERSION_STRING; }

int quillon_version_number(void) { return QUILLON_VERSION_NUMBER; }

// The texts are constants that the caller must not free. There is no default case: a number
// outside the enumeration, which a C caller can pass, reaches the last return.
const char* quillon_status_text(quillon_status status) {
    switch (status) {
        case QUILLON_OK: return "success";
        case QUILLON_ERROR_NULL_ARGUMENT: return "NULL argument";
        case QUILLON_ERROR_INVALID_ARGUMENT: return "invalid argument";
        case QUILLON_ERROR_OPTION: return "option error";
        case QUILLON_ERROR_VALUE: return "bad option value";
        case QUILLON_ERROR_LIMIT: return "over a limit";
        case QUILLON_ERROR_UNREADABLE_INPUT: return "unreadable input";
        case QUILLON_ERROR_OUTPUT: return "output not written";
        case QUILLON_ERROR_OUT_OF_MEMORY: return "out of memory";
        case QUILLON_ERROR_NO_FONT: return "no font";
        case QUILLON_ERROR_FAILED: return "conversion failed";
    }
    return "unknown status";
}

// Gives NULL when the memory cannot be had, instead of throwing into C code. The caller releases
// the handle with quillon_config_free.
quillon_config* quillon_config_new(void) { return new (std::nothrow) quillon_config; }

void quillon_config_free(quillon_config* config) { delete config; }

quillon_status quillon_config_add_font_folder(quillon_config* config, const char* folder) {
    if (!config || !folder) return QUILLON_ERROR_NULL_ARGUMENT;
    try {
        std::error_code error;
        // With the error code argument, a folder that is missing or cannot be examined gives false
        // here and not an exception.
        if (!std::filesystem::is_directory(folder, error)) return QUILLON_ERROR_UNREADABLE_INPUT;
        // The path is made absolute now, so a later change of the working directory does not move
        // the folder. Adding the same folder twice stores it twice.
        config->Settings.Fonts.Folders.push_back(std::filesystem::absolute(folder).string());
    } catch (...) {
        // Only the status is passed on; this function has no way to return the message.
        return CurrentFailure().Status;
    }
    return QUILLON_OK;
}

quillon_status quillon_config_use_system_fonts(quillon_config* config, int use) {
    if (!config) return QUILLON_ERROR_NULL_ARGUMENT;
    config->Settings.Fonts.SystemFonts = use != 0;
    return QUILLON_OK;
}

quillon_status quillon_config_set_pixel_limit(quillon_config* config, uint64_t pixels) {
    if (!config) return QUILLON_ERROR_NULL_ARGUMENT;
    // Stored as given, without a range check, zero included.
    config->Settings.PixelLimit = pixels;
    return QUILLON_OK;
}

quillon_status quillon_config_set_method(quillon_config* config, quillon_method method) {
    if (!config) return QUILLON_ERROR_NULL_ARGUMENT;
    // A C caller can pass any integer as the method. The check has to precede the narrowing to 8
    // bits, where 256 would turn into 0.
    if (method < QUILLON_METHOD_NONE || method > QUILLON_METHOD_QUANTIZE_WINDOWS) return QUILLON_ERROR_INVALID_ARGUMENT;
    config->Settings.ReductionMethod = static_cast<std::uint8_t>(method);
    return QUILLON_OK;
}

// A NULL config means default settings, and message may be NULL. Message is set to an empty text
// first and *renderer to NULL before the construction, so both are defined whichever way the call
// ends.
quillon_status quillon_renderer_new(const quillon_config* config, quillon_renderer** renderer, const char** message) {
    if (message) *message = "";
    if (!renderer) return RendererFailure(QUILLON_ERROR_NULL_ARGUMENT, std::string(libmsg::NullArgument) + "renderer", message);
    *renderer = nullptr;
    try {
        *renderer = new quillon_renderer(config ? config->Settings : RendererSettings{});
    } catch (...) {
        Failure failure = CurrentFailure();
        return RendererFailure(failure.Status, std::move(failure.Message), message);
    }
    return QUILLON_OK;
}

void quillon_renderer_free(quillon_renderer* renderer) { delete renderer; }

}  // extern "C"
