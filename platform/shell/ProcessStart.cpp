#include "platform/shell/ProcessStart.h"

#include <spawn.h>

extern char** environ;

namespace quillon {

ProgramStart StartProgram(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    ProgramStart start;
    // glibc reports a failed exec (missing file, no execute permission, bad format) as the result.
    start.error = posix_spawn(&start.pid, program.c_str(), nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (start.error != 0) start.pid = -1;
    return start;
}

}  // namespace quillon
