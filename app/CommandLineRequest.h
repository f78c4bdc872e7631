#pragma once
// What the arguments ask of the program, before any option string is parsed.

#include <string>
#include <vector>

namespace quillon {

enum class Request {
    WindowMode,     // no arguments
    Convert,        // option strings: one conversion
    Help,           // -h or --help anywhere
    Version,        // -V or --version anywhere
    Batch,          // --batch FILE, alone
    BatchMisused,   // --batch elsewhere, or without exactly one file
    UnknownOption,  // an argument that looks like an option and is none of the above
};

struct CommandLineRequest {
    Request request = Request::WindowMode;
    std::string argument;  // the batch file, or the unknown option
};

// An argument that starts with "-" and has no apostrophe is an option, never part of an option
// string: a key's value is written in apostrophes, and a shell-stripped value starts with its
// key. The first option decides, so "quillon text=Hi --help" prints the help and
// "quillon -x --help" reports -x.
CommandLineRequest ReadCommandLine(const std::vector<std::string>& arguments);

}  // namespace quillon
