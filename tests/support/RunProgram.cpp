/*
 * Runs a program in a forked child with its standard streams tied to files in a scratch folder,
 * then collects exit code and output. The child applies the options in a fixed order before it
 * executes the program, and leaves with 127 if a step fails.
 */
#include "tests/support/RunProgram.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace quillon::test {

std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::filesystem::path& scratch, const ProgramOptions& options) {
    const auto inFile = scratch / "stdin", outFile = scratch / "stdout", errFile = scratch / "stderr";
    std::ofstream(inFile, std::ios::binary) << options.input;
    const pid_t child = fork();
    if (child == 0) {
        // execv searches no PATH and needs a null-terminated array; the pointers borrow from
        // strings that live until then.
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        for (const std::string& setting : options.environment) {
            // Only the first equals sign splits, so A=b=c sets A to b=c; a name without one is
            // removed.
            const auto equals = setting.find('=');
            if (equals == std::string::npos) unsetenv(setting.c_str());
            else setenv(setting.substr(0, equals).c_str(), setting.substr(equals + 1).c_str(), 1);
        }
        if (!options.folder.empty() && chdir(options.folder.c_str()) != 0) _exit(127);
        if (!freopen(inFile.c_str(), "r", stdin) || !freopen(outFile.c_str(), "w", stdout) ||
            !freopen(errFile.c_str(), "w", stderr)) {
            _exit(127);
        }
        if (!options.output.empty()) {
            // The file must already exist, and the captured output then stays empty.
            const int out = open(options.output.c_str(), O_WRONLY | O_APPEND);
            if (out < 0 || dup2(out, STDOUT_FILENO) < 0) _exit(127);
            close(out);
        }
        // Groups go first and the user last, since giving up root ends the right to change the
        // others.
        if (options.user && (setgroups(0, nullptr) != 0 || setgid(*options.user) != 0 || setuid(*options.user) != 0))
            _exit(127);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal has no exit code and reports -1.
    ProgramRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadWholeFile(outFile), ReadWholeFile(errFile)};
    for (const auto& file : {inFile, outFile, errFile}) std::filesystem::remove(file);
    return run;
}

}  // namespace quillon::test
