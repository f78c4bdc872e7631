#pragma once
// Runs a command line as a user pastes it into a shell, with the program under test first on the
// PATH.

#include <QString>

namespace quillon::test {

struct ShellRun {
    bool Finished = false;
    int ExitCode = -1;
    QString Errors;
};

// Runs command with `sh -c` in folder. A command with $'...' words runs in bash instead: the
// Debian sh (dash) does not read that quoting.
ShellRun RunInShell(const QString& command, const QString& folder);

}  // namespace quillon::test
