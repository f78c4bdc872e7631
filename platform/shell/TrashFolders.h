#pragma once
// Where deleted files are kept: the user's own trash and the per-mount trash folders at the top of
// each mount.

#include <string>
#include <vector>

namespace quillon {

// The trash folders, each with a trailing "/": the user's ($XDG_DATA_HOME/Trash, by default
// HOME/.local/share/Trash), and ".Trash" and ".Trash-UID" at the top of every mount point given.
std::vector<std::string> TrashFolders(const std::string& home, unsigned uid, const std::vector<std::string>& mountTops);

// True when path lies strictly inside one of the folders (the folder itself does not count).
bool LiesBelowAny(const std::string& path, const std::vector<std::string>& folders);

}  // namespace quillon
