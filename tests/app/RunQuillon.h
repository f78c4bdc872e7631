#pragma once
// Runs the quillon program itself in a child process and collects what it did.

#include <filesystem>
#include <string>
#include <vector>

namespace quillon::test {

struct Outcome {
    int exitCode = -1;  // -1 when the program did not exit normally
    std::string out;
    std::string err;
    long peakKiB = 0;  // the child's peak resident memory (ru_maxrss)
};

// What the program reads on its standard input.
enum class Input { Nothing, Endless };

// Runs the program with the arguments; its output streams pass through files in scratch.
// Endless input feeds "y" lines until the program stops reading.
Outcome RunQuillon(const std::vector<std::string>& arguments, const std::filesystem::path& scratch,
                   Input input = Input::Nothing);

}  // namespace quillon::test
