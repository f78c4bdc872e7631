#include "app/WindowModuleLoader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/AppMessages.h"
#include "app/ErrorReport.h"
#include "app/JobOutcome.h"
#include "platform/shell/ProgramFile.h"
#include "ui/WindowMode.h"
#include "ui/WindowModule.h"

namespace quillon {

namespace {

// The module is found from the program's own file, never from a search path, so that the program
// of a build folder opens the module of that build and an installed one the module installed with
// it. The build folder holds the module below the program's folder, an installation in its own
// library folder (QUILLON_INSTALLED_WINDOW_MODULE: ../lib/x86_64-linux-gnu/quillon/ from
// /usr/bin/ on Debian); where neither exists, the report names the installed place.
std::string WindowModulePath() {
    const std::string folder = ExecutableFolder();
    const std::string installed = std::filesystem::path(folder + QUILLON_INSTALLED_WINDOW_MODULE).lexically_normal();
    const std::string built = folder + QUILLON_BUILT_WINDOW_MODULE;
    if (::access(installed.c_str(), F_OK) != 0 && ::access(built.c_str(), F_OK) == 0) return built;
    return installed;
}

}  // namespace

int RunWindowModule(int argc, char** argv) {
    // Every symbol is bound now, so that a module missing one of Qt's fails here with the
    // loader's reason rather than later in the middle of a window. It stays loaded until the
    // process ends.
    void* module = ::dlopen(WindowModulePath().c_str(), RTLD_NOW | RTLD_LOCAL);
    auto* entry = module ? reinterpret_cast<WindowModuleEntry*>(::dlsym(module, WindowModuleEntryName)) : nullptr;
    if (!entry) {
        PrintReport(ReportLine(appmsg::WindowModuleNotLoaded + std::string(::dlerror()) + appmsg::WindowModuleHint));
        return ExitNoDisplay;
    }
    return entry(argc, argv, ExitPlatformError);
}

}  // namespace quillon
