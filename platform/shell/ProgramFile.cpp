/*
 * Finds the running executable's folder through the link /proc/self/exe, or answers "./" when the
 * link cannot be read.
 */
#include "platform/shell/ProgramFile.h"

#include <filesystem>
#include <system_error>

namespace quillon {

std::string ExecutableFolder() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return "./";
    return executable.parent_path().string() + "/";
}

}  // namespace quillon
