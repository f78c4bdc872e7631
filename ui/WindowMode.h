#pragma once
// Window mode: the settings window and its companions, until the settings window closes.

namespace quillon {

// Creates the windows, shows the settings window and runs the event loop; returns the exit
// code. Without a display it prints one line on stderr and returns ExitNoDisplay.
int RunWindowMode(int argc, char** argv);

inline constexpr int ExitNoDisplay = 3;

}  // namespace quillon
