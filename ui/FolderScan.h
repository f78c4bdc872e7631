#pragma once
// Which sub-folders the folder tree shows: the attribute and trash filters, the owner's hooks,
// and the sorted reading of one folder. Nothing here touches a widget, so a folder can be read
// on a worker thread; the hooks are then called on that thread.

#include <QFlags>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/shell/Folders.h"

namespace quillon {

enum TDirAttr : unsigned { dtReadOnly = 0x1, dtHidden = 0x2, dtSystem = 0x4, dtArchive = 0x8, dtNormal = 0x10, dtAll = 0x20 };
Q_DECLARE_FLAGS(TDirType, TDirAttr)
Q_DECLARE_OPERATORS_FOR_FLAGS(TDirType)

// Asked for every folder about to be listed or probed (its path ends with "/"); false leaves it out.
using AddDirHook = std::function<bool(const std::string& path)>;
// Replaces the listing of a folder: the same contract as ListFolder.
using FindDirHook = std::function<bool(const std::string& folder, const std::function<bool(const FolderEntry&)>& visit)>;

struct FolderFilter {
    TDirType dirType = TDirType(dtNormal) | dtAll;
    bool goBelowTrash = true;
    std::vector<std::string> trashFolders;
    AddDirHook onAddDir;
    FindDirHook onFindDir;

    bool MatchesDirType(std::uint32_t attributes) const;
    bool AcceptDir(const std::string& path) const;
    // The listing through onFindDir when set, else the file system's.
    bool List(const std::string& folder, const std::function<bool(const FolderEntry&)>& visit) const;
};

// The names of the acceptable sub-folders of folder (which ends with "/"), sorted as file managers
// sort: locale-aware and without regard to case. Empty when the folder cannot be read. Stops early,
// with what it has, once cancelled becomes true.
std::vector<std::string> SortedSubfolders(const std::string& folder, const FolderFilter& filter,
                                          const std::atomic<bool>& cancelled);

// True when folder has at least one acceptable sub-folder; stops at the first.
bool HasAcceptableSubfolder(const std::string& folder, const FolderFilter& filter);

}  // namespace quillon
