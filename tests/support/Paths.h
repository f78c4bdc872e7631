#pragma once
#include <filesystem>
#include <string>

namespace quillon::test {

// The shared test corpus beside the project root.
inline std::string SharedDir() { return QUILLON_SHARED_DIR; }
inline std::string SourceDir() { return QUILLON_SOURCE_DIR; }
inline std::string BinaryDir() { return QUILLON_BINARY_DIR; }

// A folder under the system's temporary folder that no other test process uses: ctest runs
// each test in a process of its own, several at once.
std::filesystem::path ProcessTempDir(const std::string& prefix);

}  // namespace quillon::test
