#pragma once
#include <string>

namespace quillon::test {

// The shared test corpus beside the project root.
inline std::string SharedDir() { return QUILLON_SHARED_DIR; }
inline std::string SourceDir() { return QUILLON_SOURCE_DIR; }
inline std::string BinaryDir() { return QUILLON_BINARY_DIR; }

}  // namespace quillon::test
