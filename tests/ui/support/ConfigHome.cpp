/*
 * Swaps the variable on construction and puts the earlier state back on destruction.
 */
#include "support/ConfigHome.h"

#include <QtGlobal>
#include <stdexcept>

namespace quillon::test {

ConfigHome::ConfigHome()
    : previous_(qgetenv("XDG_CONFIG_HOME")), hadPrevious_(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")) {
    if (!dir_.isValid()) throw std::runtime_error("cannot create a temporary config folder");
    qputenv("XDG_CONFIG_HOME", dir_.path().toLocal8Bit());
}

ConfigHome::~ConfigHome() {
    // qgetenv returns an empty array for unset and set-but-empty alike, so the flag decides.
    if (hadPrevious_)
        qputenv("XDG_CONFIG_HOME", previous_);
    else
        qunsetenv("XDG_CONFIG_HOME");
}

}  // namespace quillon::test
