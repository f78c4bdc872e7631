// The entry of the settings window's module (ui/WindowModule.h), its only exported symbol.

#include "ui/WindowModule.h"

#include "engine/Version.h"
#include "platform/shell/OutOfMemoryExit.h"
#include "ui/WindowMode.h"

extern "C" __attribute__((visibility("default"))) int QuillonWindowModeMain(int argc, char** argv,
                                                                           int outOfMemoryExitCode) {
    // The program's own handler belongs to the program's runtime; the windows and Qt throw
    // through the module's.
    quillon::ExitOnUncaughtOutOfMemory(quillon::ProgramName, outOfMemoryExitCode);
    return quillon::RunWindowMode(argc, argv);
}
