#pragma once
// What the arguments ask of the program, before any option string is parsed.

#include <cstddef>
#include <string>
#include <vector>

namespace quillon {

enum class Request {
    WindowMode,     // no arguments, or only the window toolkit's own (-style S, -platform P, -reverse, ...)
    Convert,        // option strings: one conversion
    Help,           // -h or --help anywhere
    Version,        // -V or --version anywhere
    Batch,          // --batch FILE, alone or followed by a jobs option
    BatchMisused,   // --batch elsewhere, or without exactly one file
    BadJobCount,    // the jobs option without a number from 1 to MaxBatchJobs
    UnknownOption,  // an argument that looks like an option and is none of the above
    Serve,          // --serve first: the HTTP service, with the arguments after it
    Sign,           // --sign first: a signed URL for the service
};

// The most batch lines run at once: each takes a thread and the memory of a job.
inline constexpr std::size_t MaxBatchJobs = 1024;

struct CommandLineRequest {
    Request request = Request::WindowMode;
    std::string argument;  // the batch file, the unknown option, or the jobs option's bad value
    std::size_t jobs = 0;  // the batch's lines run at once; 0 for as many as the CPUs it may use
};

// An argument that starts with "-" and has no apostrophe is an option, never part of an option
// string: a key's value is written in apostrophes, and a shell-stripped value starts with its
// key. The first option decides, so "quillon text=Hi --help" prints the help and
// "quillon -x --help" reports -x. The batch's jobs option, after its file, is written as make's
// is: "-j N", "-jN", "--jobs N" or "--jobs=N".
CommandLineRequest ReadCommandLine(const std::vector<std::string>& arguments);

}  // namespace quillon
