#pragma once
// The settings window lives in a shared module of its own, which the program opens only for
// window mode: command mode then loads none of Qt and costs what the program without windows
// costs. The module exports one C function, the entry below, and shares nothing else with the
// program, not even its C++ runtime.

namespace quillon {

// Runs window mode (RunWindowMode) and returns its exit code; an allocation failure nothing
// caught ends it with "quillon: Out of memory" and outOfMemoryExitCode, as in command mode.
using WindowModuleEntry = int(int argc, char** argv, int outOfMemoryExitCode);
inline constexpr const char* WindowModuleEntryName = "QuillonWindowModeMain";

}  // namespace quillon

extern "C" quillon::WindowModuleEntry QuillonWindowModeMain;
