// Feeds arbitrary option strings through the whole conversion job. Every path the string names
// (outp=, file=, bimg=) is rewritten to a name inside the fuzzer's own scratch folder, so that no
// run reads or writes anything outside it.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/Job.h"
#include "engine/OptionParser.h"
#include "fuzz/ScratchFiles.h"
#include "gif/GIFDefaults.h"
#include "reduce/IndexedBitmap.h"
#include "platform/core/Errors.h"

namespace {

using namespace quillon;

const std::string& ScratchFolder() {
    static const std::string folder = [] {
        const std::string made = fuzzing::ScratchFolder().string();
        std::ofstream(made + "/lines.txt") << "first line\r\nsecond line\n\xE9t\xE9\n";
        std::ofstream(made + "/bad.bmp") << "BM not really a bitmap";
        // A 2 x 2 picture, 24 bits, bottom-up.
        const unsigned char bmp[] = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0, 2, 0,
                                     0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                     0, 0, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0};
        std::ofstream(made + "/pic.bmp", std::ios::binary).write(reinterpret_cast<const char*>(bmp), sizeof bmp);
        return made;
    }();
    return folder;
}

std::string SafeName(std::string_view key, unsigned which) {
    static const char* const outputs[] = {"out.gif", "other.gif"};
    static const char* const texts[] = {"lines.txt", "missing.txt", "bad.bmp"};
    static const char* const pictures[] = {"pic.bmp", "bad.bmp", "missing.bmp", "lines.txt"};
    const std::string& folder = ScratchFolder();
    if (key == "outp") return folder + "/" + outputs[which % 2];
    if (key == "file") return folder + "/" + texts[which % 3];
    return folder + "/" + pictures[which % 4];
}

// A token's key is the first four characters where the token starts, so every token that could
// name a file begins with one of these three words. Each occurrence gets the value up to its
// closing apostrophe replaced by a scratch name; the replacement starts with "='" and ends with
// an apostrophe, so it cannot form a new occurrence with its neighbours.
std::string ConfineFileNames(std::string options) {
    unsigned count = 0;
    for (std::size_t i = 0; i + 4 <= options.size();) {
        const std::string_view key(options.data() + i, 4);
        if (key != "outp" && key != "file" && key != "bimg") {
            ++i;
            continue;
        }
        const std::size_t opening = options.find('\'', i + 4);
        const std::size_t closing = opening == std::string::npos ? std::string::npos : options.find('\'', opening + 1);
        const std::size_t end = closing == std::string::npos ? options.size() : closing + 1;
        const std::string replacement = "='" + SafeName(key, count++) + "'";
        options.replace(i + 4, end - (i + 4), replacement);
        i += 4 + replacement.size();
    }
    return options;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Keep the images small: the limit is checked before any pixel memory is taken.
    setenv("QUILLON_MAX_PIXELS", "4194304", 1);
    // The default output would go beside the program, so every string starts by naming one.
    const std::string options =
        "outp='" + ScratchFolder() + "/default.gif'" + ConfineFileNames(std::string(reinterpret_cast<const char*>(data), size));
    try {
        ParsedOptions parsed = ParseJobOptions(options, nullptr, JobSettings{});
        parsed.Request.ReductionMethod = reduction::Quantize;
        // A countdown drawn at a fixed moment, so that a found input shows the same fault again.
        parsed.Request.Countdown.Now = 1798000000;
        JobResult result = MakeGif(parsed.Request, JobContext{}, parsed.Errors);
        WriteGif(result);
    } catch (const PlatformError&) {
        // Bad integers, unreadable files and images too large are the job's documented failures.
    }
    return 0;
}
