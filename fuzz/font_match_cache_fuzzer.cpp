// Reads arbitrary bytes as the font match cache file, as the font matcher does on its first
// match, and puts it through a process's life: answers looked up (a face whose file is gone is
// forgotten), the file written again, a new answer stored. Whatever the bytes, what one process
// writes must give the next the same answers.

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/ScratchFiles.h"
#include "platform/text/FontMatchCache.h"

namespace {

using namespace quillon;

// The families of the seeds, each in every style.
std::vector<std::optional<FaceFile>> Answers(FontMatchCache& cache) {
    std::vector<std::optional<FaceFile>> answers;
    for (const char* family : {"DejaVu Sans", "Liberation Sans", ""})
        for (const bool bold : {false, true})
            for (const bool italic : {false, true}) answers.push_back(cache.Find(family, bold, italic));
    return answers;
}

FcConfig* EmptyConfig() {
    static FcConfig* const config = FcConfigCreate();
    return config;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Storing an answer looks at the user's font configuration: keep it inside the scratch folder.
    const std::string home = fuzzing::ScratchFolder().string();
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzzing::WriteScratchFile("fontmatch", data, size);
    std::vector<std::optional<FaceFile>> first;
    {
        FontMatchCache cache(path);
        first = Answers(cache);
        cache.Save();
    }
    FontMatchCache cache(path);
    if (Answers(cache) != first) std::abort();
    cache.Store(EmptyConfig(), "Fuzzed Family", true, false, FaceFile{"/nonexistent/face.ttf", 1, true, false});
    return 0;
}
