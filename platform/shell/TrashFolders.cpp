/*
 * Builds the list of trash folders as text, without checking that they exist, and tests paths
 * against such a list.
 */
#include "platform/shell/TrashFolders.h"

#include <cstdlib>

#include "platform/shell/Folders.h"

namespace quillon {
namespace {

std::string UserDataFolder(const std::string& home) {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, as if it were unset.
    if (dataHome != nullptr && dataHome[0] == '/') return WithTrailingSlash(dataHome);
    return WithTrailingSlash(home) + ".local/share/";
}

}  // namespace

std::vector<std::string> TrashFolders(const std::string& home, unsigned uid, const std::vector<std::string>& mountTops) {
    std::vector<std::string> folders{UserDataFolder(home) + "Trash/"};
    for (const std::string& top : mountTops) {
        folders.push_back(WithTrailingSlash(top) + ".Trash/");
        folders.push_back(WithTrailingSlash(top) + ".Trash-" + std::to_string(uid) + "/");
    }
    return folders;
}

bool LiesBelowAny(const std::string& path, const std::vector<std::string>& folders) {
    for (const std::string& folder : folders) {
        // A plain text prefix test, so each folder needs its trailing "/": "/a/Trash" without it
        // would also match "/a/Trash2/x".
        if (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0) return true;
    }
    return false;
}

}  // namespace quillon
