#include "tests/support/FileText.h"

#include <fstream>
#include <sstream>

namespace quillon::test {

std::string ReadText(const std::filesystem::path& path) {
    // Whole blocks at a time: a character at a time is slow in the sanitizer builds.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    return text.str();
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace quillon::test
