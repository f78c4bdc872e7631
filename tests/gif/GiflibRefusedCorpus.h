#pragma once
// The corpus files giflib refuses to read, so that the tests comparing with giflib do not pass
// them by checking nothing. GiflibRefusedCorpusTest pins what our reader and drawing make of
// each; a refused file missing here fails the comparing tests.

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "gif/GIFMessages.h"

namespace quillon::test {

struct RefusedCorpusFile {
    const char* name;  // relative to the corpus folder
    int frames;        // frames our reader keeps
    std::vector<std::string> warnings;  // in the order they came
    std::uint64_t screensChecksum;      // FNV-1a over the RGBA screen after each shown frame
};

// The checksums of the small files were worked out by hand, apart from our code: a screen of
// 2 x 2 opaque pixels of colour table entry 0 (0, 0, 255) hashes to 0x0B78944B6350887D, no screen
// at all to the hash's start value 0xCBF29CE484222325. The truncated photograph's checksum is
// what our reader and drawing made of it when the table was written.
inline const std::vector<RefusedCorpusFile>& RefusedCorpusFiles() {
    static const std::vector<RefusedCorpusFile> files = {
        // Interlaced and cut off in its image data: the rows that arrived, the rest index 0.
        {"hippopotamus.interlaced.truncated.gif", 1, {gifmsg::PrematureEnd}, 0x657DA957B42FA132ull},
        // A screen and a colour table, no frame: nothing to show.
        {"artificial-gif/no-frames.gif", 0, {}, 0xCBF29CE484222325ull},
        // A 2 x 2 frame whose image data holds no pixel, or only the first: missing pixels are index 0.
        {"artificial-gif/pixel-data-none.gif", 1, {}, 0x0B78944B6350887Dull},
        {"artificial-gif/pixel-data-not-enough.gif", 1, {}, 0x0B78944B6350887Dull},
        // A frame of 0 x 0 pixels: taken as the whole screen, with a warning, and index 0 throughout.
        {"artificial-gif/zero-width-frame.gif", 1, {gifmsg::ImageExceedsScreen}, 0x0B78944B6350887Dull},
    };
    return files;
}

inline bool GiflibRefuses(const std::string& name) {
    const auto& files = RefusedCorpusFiles();
    return std::any_of(files.begin(), files.end(), [&](const RefusedCorpusFile& f) { return name == f.name; });
}

}  // namespace quillon::test
