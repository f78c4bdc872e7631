#pragma once
// How the desktop knows the program's windows: the Wayland app id and the X11 class name its
// desktop entry is matched by, and the installed icon of that entry.

class QGuiApplication;

namespace quillon {

// The name of the desktop entry (com.holmvane.Quillon.desktop) and of its icon.
inline constexpr const char* DesktopEntryName = "com.holmvane.Quillon";
// The X11 class name of the windows, the desktop entry's StartupWMClass.
inline constexpr const char* WindowClassName = "quillon";

// Sets the app id, the class name and the window icon: the icon theme's, else the built-in one.
void SetDesktopIdentity(QGuiApplication& application);

}  // namespace quillon
