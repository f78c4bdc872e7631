#pragma once
// A file's whole content as a string, and a file made from one.

#include <filesystem>
#include <string>

namespace quillon::test {

// Empty when the file cannot be read.
std::string ReadText(const std::filesystem::path& path);
void WriteText(const std::filesystem::path& path, const std::string& text);

}  // namespace quillon::test
