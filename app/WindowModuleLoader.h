#pragma once
// Window mode of the program with the settings window, whose code is a module of its own.

namespace quillon {

// Opens the settings window's module and runs window mode in it; returns its exit code. When the
// module is missing or cannot be loaded, prints why and returns ExitNoDisplay: no window opens.
int RunWindowModule(int argc, char** argv);

}  // namespace quillon
