#pragma once
// Starting another program directly, without a shell: each argument arrives whole, exactly as
// given, whatever blanks or shell characters it holds.

#include <sys/types.h>

#include <string>
#include <vector>

namespace quillon {

struct ProgramStart {
    pid_t pid = -1;
    int error = 0;  // the system's error number when the program could not be started
    bool Started() const { return error == 0; }
};

// Starts program (a path, not looked up on PATH) with the arguments after its own name, in a
// session of its own so that it outlives this process and its terminal, and so that a signal it
// sends to its own process group never reaches this one. It starts with every signal at its
// default and none blocked, and reads nothing of this process's input. A program that is missing,
// not executable or refused by the system comes back with its error number; nothing waits for a
// started program.
ProgramStart StartProgram(const std::string& program, const std::vector<std::string>& arguments);

// The first executable file called name in the folders of PATH; empty when there is none.
std::string FindOnPath(const std::string& name);

}  // namespace quillon
