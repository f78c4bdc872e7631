#pragma once
// The folder tree's icons, from the desktop's icon theme with the style's own as fallback.

#include <QIcon>

#include "platform/shell/MountTable.h"

namespace quillon {

// A top-level entry: the home folder, or a mount of the given kind.
QIcon RootIcon(DriveType type, bool isHome);
// A folder: closed, and open while selected.
QIcon FolderIcon();

}  // namespace quillon
