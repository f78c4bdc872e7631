// Rendering and the result handles of the C API.

#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "engine/Job.h"
#include "libquillon/Failure.h"
#include "libquillon/Handles.h"
#include "libquillon/LibraryMessages.h"
#include "platform/core/Utf8.h"

using namespace quillon;

namespace {

// As long as the longest line a batch file may hold: parsing takes time that grows faster than
// the options' length, and no command line carries more.
constexpr std::size_t MaxOptionBytes = std::size_t{1} << 20;

// The arguments' refusal, if any: a failure without an image.
Failure CheckArguments(const quillon_renderer* renderer, const char* options, const char* const* lines,
                       std::size_t lineCount, bool toFile, const char* path) {
    // The first refusal found is the one reported. The NULL tests come before the length and UTF-8
    // checks, which read through these pointers.
    if (toFile && !path) return {QUILLON_ERROR_NULL_ARGUMENT, std::string(libmsg::NullArgument) + "path"};
    if (!renderer) return {QUILLON_ERROR_NULL_ARGUMENT, std::string(libmsg::NullArgument) + "renderer"};
    if (!options) return {QUILLON_ERROR_NULL_ARGUMENT, std::string(libmsg::NullArgument) + "options"};
    // NULL lines are accepted as long as the count is 0.
    if (lineCount > 0 && !lines) return {QUILLON_ERROR_NULL_ARGUMENT, std::string(libmsg::NullArgument) + "lines"};
    const std::size_t length = std::strlen(options);
    // Exactly 1048576 bytes still pass. Longer options are turned away before the UTF-8 check goes
    // over them.
    if (length > MaxOptionBytes) return {QUILLON_ERROR_LIMIT, libmsg::OptionsTooLong};
    if (!IsValidUtf8({options, length})) return {QUILLON_ERROR_INVALID_ARGUMENT, std::string(libmsg::NotUtf8) + "options"};
    for (std::size_t i = 0; i < lineCount; ++i) {
        const std::string line = "line " + std::to_string(i + 1);
        if (!lines[i]) return {QUILLON_ERROR_NULL_ARGUMENT, libmsg::NullArgument + line};
        if (!IsValidUtf8(lines[i])) return {QUILLON_ERROR_INVALID_ARGUMENT, libmsg::NotUtf8 + line};
    }
    return {QUILLON_OK, {}};
}

// Drops the image, so a result that fails this way carries only its status and message, besides
// any warnings it already holds.
void Fail(quillon_result& result, Failure failure) {
    result.Status = failure.Status;
    result.Message = std::move(failure.Message);
    result.Gif.clear();
}

// Runs the conversion into result, and writes its file to path when toFile.
void Render(quillon_renderer* renderer, const char* options, const char* const* lines, std::size_t lineCount,
            bool toFile, const char* path, quillon_result& result) noexcept {
    // The function is noexcept, so an exception that got past this block would end the program.
    // All the work therefore sits inside it, argument checks included.
    try {
        Failure refusal = CheckArguments(renderer, options, lines, lineCount, toFile, path);
        if (refusal.Status != QUILLON_OK) return Fail(result, std::move(refusal));
        StringList given;
        for (std::size_t i = 0; i < lineCount; ++i) given.Add(lines[i]);
        // Without lines the pool gets a null pointer, not an empty list.
        JobResult job = renderer->Pool.Render(options, lineCount > 0 ? &given : nullptr);
        // The file is written before the moves below, which take the image out of the job. If
        // writing throws, the result reports the failure and holds no image.
        if (toFile) {
            job.OutputName = path;
            WriteGif(job);
        }
        result.Warnings = std::move(job.Warnings);
        result.Gif = std::move(job.Gif);
        // Option errors do not go through Fail: the status and message report them, while the
        // image and warnings moved above stay in the result.
        if (job.Errors.Any) {
            result.Status = QUILLON_ERROR_OPTION;
            result.Message = std::move(job.Errors.Message);
        }
    } catch (...) {
        Fail(result, CurrentFailure());
    }
}

// Passes the new result to the caller, who then owns it, or deletes it when out is NULL.
quillon_status RenderInto(quillon_renderer* renderer, const char* options, const char* const* lines,
                          std::size_t lineCount, bool toFile, const char* path, quillon_result** out) {
    quillon_result* result = new (std::nothrow) quillon_result;
    if (!result) {
        // Clears the caller's pointer, so that freeing it after this failure does no harm.
        if (out) *out = nullptr;
        return QUILLON_ERROR_OUT_OF_MEMORY;
    }
    Render(renderer, options, lines, lineCount, toFile, path, *result);
    // Copied first, because the result may be deleted before the return.
    const quillon_status status = result->Status;
    if (out) *out = result;
    else delete result;
    return status;
}

}  // namespace

extern "C" {

quillon_status quillon_render(quillon_renderer* renderer, const char* options, const char* const* lines,
                              size_t line_count, quillon_result** result) {
    // The result is the only way to get the image from this call, so it is required. For
    // quillon_render_file it is optional, as the image goes to a file.
    if (!result) return QUILLON_ERROR_NULL_ARGUMENT;
    return RenderInto(renderer, options, lines, line_count, false, nullptr, result);
}

quillon_status quillon_render_file(quillon_renderer* renderer, const char* options, const char* const* lines,
                                   size_t line_count, const char* path, quillon_result** result) {
    return RenderInto(renderer, options, lines, line_count, true, path, result);
}

quillon_status quillon_result_status(const quillon_result* result) {
    return result ? result->Status : QUILLON_ERROR_NULL_ARGUMENT;
}

// Not NULL even for a NULL result. The text belongs to the result and ends with it.
const char* quillon_result_message(const quillon_result* result) { return result ? result->Message.c_str() : ""; }

// A NULL result or an empty image gives NULL and a size of 0; size itself may be NULL. The bytes
// stay owned by the result.
const unsigned char* quillon_result_data(const quillon_result* result, size_t* size) {
    const bool any = result && !result->Gif.empty();
    if (size) *size = any ? result->Gif.size() : 0;
    return any ? result->Gif.data() : nullptr;
}

size_t quillon_result_warning_count(const quillon_result* result) { return result ? result->Warnings.size() : 0; }

const char* quillon_result_warning(const quillon_result* result, size_t index) {
    // An index equal to the count is already out of range and gives NULL, as does a NULL result.
    if (!result || index >= result->Warnings.size()) return nullptr;
    return result->Warnings[index].c_str();
}

// Ends the life of the message, data and warning pointers obtained from this result. NULL is
// accepted.
void quillon_result_free(quillon_result* result) { delete result; }

}  // extern "C"
