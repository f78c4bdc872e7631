#pragma once
// Runs a program of the build as a child process and collects what it printed.

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quillon::test {

struct ProgramRun {
    int exitCode = -1;  // -1 when the program did not exit normally
    std::string out;
    std::string err;
};

struct ProgramOptions {
    std::string input{};                     // given on standard input
    std::vector<std::string> environment{};  // NAME=VALUE set for the child, or NAME alone to remove it
    std::filesystem::path folder{};          // the child's current folder; empty keeps the test's
    std::optional<uid_t> user{};             // runs as this user and its like-numbered group (needs root)
    std::filesystem::path output{};          // standard output appends to this file instead of being kept
};

// Runs program with the arguments; scratch is a folder for the captured streams.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::filesystem::path& scratch, const ProgramOptions& options = {});

std::string ReadWholeFile(const std::filesystem::path& path);

}  // namespace quillon::test
