#include "ui/WaylandPlatform.h"

#include <QCoreApplication>
#include <QDir>

namespace quillon {

namespace {

// Debian's qt6-wayland installs libqwayland-generic.so and libqwayland-egl.so, among others.
bool WaylandPluginIn(const QStringList& folders) {
    for (const QString& folder : folders)
        if (!QDir(folder).entryList({"libqwayland*.so"}, QDir::Files).isEmpty()) return true;
    return false;
}

}  // namespace

PlatformStart ChoosePlatformStart(const PlatformRequest& request, const QStringList& pluginFolders) {
    const bool waylandAsked = request.Asked.startsWith("wayland");
    const bool waylandChosen = request.Asked.isEmpty() && request.WaylandDisplay;
    if (!(waylandAsked || waylandChosen) || WaylandPluginIn(pluginFolders)) return PlatformStart::AsQtChooses;
    // What was asked for by name is not replaced behind the user's back.
    if (waylandChosen && request.X11Display) return PlatformStart::XWayland;
    return PlatformStart::NoWaylandPlugin;
}

QStringList PlatformPluginFolders() {
    QStringList folders;
    const QString own = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
    if (!own.isEmpty()) folders << own;
    // Callable before the application object exists; Qt works the list out again once it does.
    for (const QString& path : QCoreApplication::libraryPaths()) folders << path + "/platforms";
    return folders;
}

}  // namespace quillon
