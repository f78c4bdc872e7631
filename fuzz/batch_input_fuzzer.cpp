// Reads arbitrary bytes as a batch file, line by line as batch mode does, and checks each line
// against the bytes themselves: the lines between the LFs, in order and numbered from 1, each
// either whole or, when longer than the limit, marked too long; a NUL stops the batch with
// ReadError at the line that holds it; the count taken when the file is opened is the number
// of lines.
//
// The first byte repeats the rest up to 512 times, so that lines cross the reader's buffer and
// pass the line limit without inputs of megabytes.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "app/AppMessages.h"
#include "app/BatchInput.h"
#include "fuzz/ScratchFiles.h"
#include "platform/core/Errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quillon;
    if (size == 0) return 0;
    const std::string_view body(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string batch;
    for (unsigned n = 1u << (data[0] % 10); n > 0; --n) batch += body;
    const std::string path =
        fuzzing::WriteScratchFile("batch.txt", reinterpret_cast<const std::uint8_t*>(batch.data()), batch.size());

    std::size_t expectedLines = 0;
    for (const char c : batch) expectedLines += c == '\n';
    if (!batch.empty() && batch.back() != '\n') ++expectedLines;

    BatchInput input(path);
    if (input.TotalLines() != expectedLines) std::abort();
    std::size_t at = 0;
    for (std::size_t number = 1;; ++number) {
        std::optional<BatchLine> line;
        const bool ended = at >= batch.size();
        const std::size_t stop = ended ? at : std::min(batch.find('\n', at), batch.size());
        const std::string_view expected = ended ? std::string_view() : std::string_view(batch).substr(at, stop - at);
        const bool holdsNul = expected.find('\0') != std::string_view::npos;
        try {
            line = input.Next();
        } catch (const ReadError& error) {
            if (!holdsNul || std::strcmp(error.what(), appmsg::BatchNotText) != 0) std::abort();
            return 0;
        }
        if (ended) {
            if (line) std::abort();
            return 0;
        }
        if (!line || holdsNul || line->number != number || input.LineNumber() != number) std::abort();
        const bool tooLong = expected.size() > MaxBatchLineBytes;
        if (line->tooLong != tooLong || line->text != (tooLong ? std::string_view() : expected)) std::abort();
        at = stop + 1;
    }
}
