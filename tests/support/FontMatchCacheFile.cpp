#include "tests/support/FontMatchCacheFile.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

namespace quillon::test {

namespace {

// The file's own encoding of names, written here from its description (lower-case hexadecimal
// bytes) rather than taken from the cache's code.
std::string Hex(const std::string& text) {
    std::string out;
    char pair[3];
    for (const unsigned char c : text) {
        std::snprintf(pair, sizeof pair, "%02x", c);
        out += pair;
    }
    return out;
}

// The fields of a line: "face FAMILY PATH BOLD ITALIC INDEX SYNTHETICBOLD SYNTHETICITALIC".
std::vector<std::string> Fields(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> fields;
    for (std::string field; in >> field;) fields.push_back(field);
    return fields;
}

bool IsFace(const std::vector<std::string>& fields) { return fields.size() == 8 && fields[0] == "face"; }

}  // namespace

bool PointCachedFacesAt(const std::filesystem::path& cacheFile, const std::string& fontFile, int index) {
    std::ifstream in(cacheFile);
    std::string text;
    bool any = false;
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields = Fields(line);
        if (IsFace(fields)) {
            fields[2] = Hex(fontFile);
            fields[5] = std::to_string(index);
            line.clear();
            for (const std::string& field : fields) line += (line.empty() ? "" : " ") + field;
            any = true;
        }
        text += line + '\n';
    }
    in.close();
    std::ofstream(cacheFile, std::ios::trunc) << text;
    return any;
}

bool CacheNamesFontFile(const std::filesystem::path& cacheFile, const std::string& fontFile) {
    std::ifstream in(cacheFile);
    for (std::string line; std::getline(in, line);) {
        const std::vector<std::string> fields = Fields(line);
        if (IsFace(fields) && fields[2] == Hex(fontFile)) return true;
    }
    return false;
}

}  // namespace quillon::test
