/*
 * Forks, runs the body in the child and carries its text back through a pipe that the parent reads
 * to the end before it reaps the child.
 */
#include "tests/support/ChildReport.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <exception>

namespace quillon::test {

std::string ReportFromChild(const std::function<std::string()>& body) {
    int report[2];
    if (::pipe(report) != 0) return "fail:no pipe";
    // Output the test has buffered would otherwise be flushed a second time by the child.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(report[0]);
        std::string text;
        try {
            text = body();
        } catch (const std::exception& error) {
            text = std::string("fail:") + error.what();
        }
        const bool sent = ::write(report[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::_exit(sent ? 0 : 1);
    }
    ::close(report[1]);
    std::string text;
    char buffer[4096];
    // Reading ends when the last write end closes, hence the parent's own close above. Waiting
    // first could hang, with the child blocked on a full pipe.
    for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    ::close(report[0]);
    ::waitpid(child, nullptr, 0);
    return text;
}

}  // namespace quillon::test
