/*
 * Starts the built program with fork and exec and gathers its exit code, output and peak memory.
 * The child writes to two files with fixed names in the scratch folder, so runs at the same time
 * need different folders. The parent waits for the child, joins the thread that may feed it, and
 * then reads and removes the files.
 */
#include "tests/app/RunQuillon.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <thread>

#include "tests/support/Paths.h"

namespace quillon::test {

namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

Outcome RunQuillon(const std::vector<std::string>& arguments, const std::filesystem::path& scratch, Input input) {
    const std::string program = BinaryDir() + "/quillon";
    const auto outFile = scratch / "stdout", errFile = scratch / "stderr";
    int pipeEnds[2] = {-1, -1};
    if (input == Input::Endless && ::pipe(pipeEnds) != 0) return {};
    // Output the test has buffered would otherwise be flushed a second time by the child.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = ::fork();
    if (child == 0) {
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        // A failed start ends in _exit, which skips the exit handlers and buffers copied from the
        // test process; the caller sees code 127.
        if (!freopen(outFile.c_str(), "w", stdout) || !freopen(errFile.c_str(), "w", stderr)) _exit(127);
        if (input == Input::Endless) {
            ::dup2(pipeEnds[0], STDIN_FILENO);
            ::close(pipeEnds[0]);
            ::close(pipeEnds[1]);
        } else if (!freopen("/dev/null", "r", stdin)) {
            _exit(127);
        }
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    std::thread feeder;
    // The parent has to close its own read end, or writes would block on a full pipe after the
    // child has gone and the join would never return.
    if (input == Input::Endless) {
        ::close(pipeEnds[0]);
        // A write to a pipe nobody reads any more fails instead of ending this process.
        ::signal(SIGPIPE, SIG_IGN);
        feeder = std::thread([writeEnd = pipeEnds[1]] {
            std::string chunk;
            for (int i = 0; i < (1 << 15); ++i) chunk += "y\n";
            while (::write(writeEnd, chunk.data(), chunk.size()) > 0) {
            }
            ::close(writeEnd);
        });
    }
    // wait4 gives the memory use of this child alone, not the highest of all children so far.
    int status = 0;
    struct rusage usage {};
    ::wait4(child, &status, 0, &usage);
    if (feeder.joinable()) feeder.join();
    Outcome outcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(outFile), ReadFile(errFile), usage.ru_maxrss};
    std::filesystem::remove(outFile);
    std::filesystem::remove(errFile);
    return outcome;
}

}  // namespace quillon::test
