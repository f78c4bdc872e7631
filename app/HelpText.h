#pragma once
// What "quillon --help" prints.

#include <string>

namespace quillon {

// The whole usage: the ways to start the program, every key with its values, the exit codes and
// the files the program keeps. Each key has a line of its own that starts with two blanks and
// the key, so that the documentation's tests can find every key here.
std::string HelpText();

}  // namespace quillon
