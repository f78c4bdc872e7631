/*
 * Builds the path from prefix and process id; it does not create the folder.
 */
#include "tests/support/Paths.h"

#include <unistd.h>

namespace quillon::test {

std::filesystem::path ProcessTempDir(const std::string& prefix) {
    return std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(::getpid()));
}

}  // namespace quillon::test
