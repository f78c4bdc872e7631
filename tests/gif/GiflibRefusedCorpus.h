#pragma once
// The corpus files giflib refuses to read, so that the tests comparing with giflib do not pass
// them by checking nothing. GiflibRefusedCorpusTest pins what our reader and drawing make of
// each; a refused file missing here fails the comparing tests.

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace quillon::test {

struct RefusedCorpusFile {
    const char* name;  // relative to the corpus folder
    int frames;        // frames our reader keeps
    std::vector<std::string> warnings;  // in the order they came
    std::uint64_t screensChecksum;      // FNV-1a over the RGBA screen after each shown frame
};

// What our code gave when the table was made, checked by hand where the file is small enough: see
// GiflibRefusedCorpusTest.cpp for how each line was derived.
inline const std::vector<RefusedCorpusFile>& RefusedCorpusFiles() {
    static const std::vector<RefusedCorpusFile> files = {
        {"hippopotamus.interlaced.truncated.gif", 0, {}, 0},
        {"artificial-gif/no-frames.gif", 0, {}, 0},
        {"artificial-gif/pixel-data-none.gif", 0, {}, 0},
        {"artificial-gif/pixel-data-not-enough.gif", 0, {}, 0},
        {"artificial-gif/zero-width-frame.gif", 0, {}, 0},
    };
    return files;
}

inline bool GiflibRefuses(const std::string& name) {
    const auto& files = RefusedCorpusFiles();
    return std::any_of(files.begin(), files.end(), [&](const RefusedCorpusFile& f) { return name == f.name; });
}

}  // namespace quillon::test
