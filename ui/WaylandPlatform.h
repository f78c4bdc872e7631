#pragma once
// Whether a Wayland session can be served before Qt is asked to: Qt's Wayland platform plugin is
// a package of its own, and without it Qt only reports that no platform could be started.

#include <QString>
#include <QStringList>

namespace quillon {

enum class PlatformStart {
    AsQtChooses,      // nothing to decide, or Qt's Wayland plugin is there
    XWayland,         // a Wayland session without the plugin, with an X server beside it
    NoWaylandPlugin,  // Wayland asked for or the only display, and the plugin is missing
};

struct PlatformRequest {
    QString Asked;                // QT_QPA_PLATFORM, or -platform on the command line
    bool WaylandDisplay = false;  // WAYLAND_DISPLAY names a socket
    bool X11Display = false;      // DISPLAY names a server
};

// `pluginFolders` are the platform plugin folders Qt searches.
PlatformStart ChoosePlatformStart(const PlatformRequest& request, const QStringList& pluginFolders);

// The folders Qt searches for platform plugins: QT_QPA_PLATFORM_PLUGIN_PATH, then the
// platforms/ folder of each library path (QT_PLUGIN_PATH, Qt's own plugin folder).
QStringList PlatformPluginFolders();

}  // namespace quillon
