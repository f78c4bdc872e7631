// Reads arbitrary bytes as a batch file, line by line as batch mode does, and checks each line
// against the bytes themselves: the lines between the LFs, in order and numbered from 1, each
// either whole or, when longer than the limit, marked too long; a NUL stops the batch with
// ReadError at the line that holds it; the count taken when the file is opened is the number
// of lines.
//
// The first four bytes, a little-endian count, put up to two line limits of 'x' before the
// rest, so that lines cross the reader's buffer and reach the line limit to the byte without
// inputs of megabytes.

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
    if (size < 4) return 0;
    const std::size_t padding = (data[0] | data[1] << 8 | data[2] << 16 | std::size_t{data[3]} << 24) %
                                (2 * MaxBatchLineBytes + 2);
    std::string batch(padding, 'x');
    batch.append(reinterpret_cast<const char*>(data) + 4, size - 4);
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
