// Loads arbitrary bytes as the text file named by file=, as the option does: UTF-16 after its
// byte-order mark, else UTF-8 or Windows-1252. The load may succeed or fail with ReadError (too
// many lines); whatever the bytes, every line must come back as valid UTF-8 without a line break
// or a NUL in it, and so must the same bytes given as an option's text.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/TextLayout.h"
#include "fuzz/ScratchFiles.h"
#include "platform/core/Errors.h"
#include "platform/core/TextFile.h"
#include "platform/core/Utf8.h"

namespace {

bool IsCleanLine(std::string_view line) {
    return quillon::IsValidUtf8(line) && line.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quillon;
    const std::string path = fuzzing::WriteScratchFile("lines.txt", data, size);
    try {
        const StringList lines = LoadTextFile(path, {.MaxLines = MaxImageSide});
        for (std::size_t i = 0; i < lines.Count(); ++i)
            if (!IsCleanLine(lines[i])) std::abort();
    } catch (const ReadError&) {
    }
    if (!IsValidUtf8(Utf8OrWindows1252(std::string(reinterpret_cast<const char*>(data), size)))) std::abort();
    return 0;
}
