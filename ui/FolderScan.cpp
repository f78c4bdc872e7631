/*
 * Decides which sub-folders are shown and reads them in order. SortedSubfolders and
 * HasAcceptableSubfolder both list through FolderFilter::List and judge entries with
 * IsAcceptableSubfolder, so the probe and the full listing agree on what counts.
 */
#include "ui/FolderScan.h"

#include <QCollator>
#include <QFile>

#include <algorithm>

#include "platform/shell/TrashFolders.h"

namespace quillon {
namespace {

bool IsAcceptableSubfolder(const std::string& folder, const FolderEntry& entry, const FolderFilter& filter) {
    // The name tests come first so that the hook is not asked about "." or "..". The folder must
    // end with "/": "/srv/" and "data" give "/srv/data/".
    return (entry.attributes & kAttrDirectory) != 0 && entry.name != "." && entry.name != ".." &&
           filter.AcceptDir(folder + entry.name + "/") && filter.MatchesDirType(entry.attributes);
}

}  // namespace

bool FolderFilter::MatchesDirType(std::uint32_t attributes) const {
    if (dirType.testFlag(dtAll)) return true;
    if ((attributes & kAttrHidden) && !dirType.testFlag(dtHidden)) return false;
    if ((attributes & kAttrSystem) && !dirType.testFlag(dtSystem)) return false;
    if ((attributes & kAttrArchive) && !dirType.testFlag(dtArchive)) return false;
    // A folder with none of the three attributes needs dtNormal. With dtHidden alone, a hidden
    // folder passes, a plain one fails here, and a hidden system folder has already failed above.
    return dirType.testFlag(dtNormal) || (attributes & (kAttrHidden | kAttrSystem | kAttrArchive)) != 0;
}

bool FolderFilter::AcceptDir(const std::string& path) const {
    // The trash test runs first, so onAddDir is not asked about folders it leaves out.
    if (!goBelowTrash && LiesBelowAny(path, trashFolders)) return false;
    return !onAddDir || onAddDir(path);
}

bool FolderFilter::List(const std::string& folder, const std::function<bool(const FolderEntry&)>& visit) const {
    return onFindDir ? onFindDir(folder, visit) : ListFolder(folder, visit);
}

std::vector<std::string> SortedSubfolders(const std::string& folder, const FolderFilter& filter,
                                          const std::atomic<bool>& cancelled) {
    std::vector<std::string> names;
    filter.List(folder, [&](const FolderEntry& entry) {
        if (IsAcceptableSubfolder(folder, entry, filter)) names.push_back(entry.name);
        return !cancelled.load(std::memory_order_relaxed);
    });

    // Sort keys are computed once per name: comparing with the collator directly costs about half
    // as much again on a folder of 100,000 names.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Digits compare as numbers: "img2" comes before "img10".
    collator.setNumericMode(true);
    std::vector<std::pair<QCollatorSortKey, std::size_t>> keys;
    keys.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        keys.emplace_back(collator.sortKey(QFile::decodeName(names[i].c_str())), i);
    }
    // Names the collator holds equal ("a" and "A") keep a fixed order by their bytes.
    std::sort(keys.begin(), keys.end(), [&names](const auto& a, const auto& b) {
        const int order = a.first.compare(b.first);
        return order != 0 ? order < 0 : names[a.second] < names[b.second];
    });
    std::vector<std::string> sorted;
    sorted.reserve(names.size());
    // The names are moved only after the sort, whose comparison still reads them; each index
    // occurs once, so no name is taken twice.
    for (const auto& key : keys) sorted.push_back(std::move(names[key.second]));
    return sorted;
}

bool HasAcceptableSubfolder(const std::string& folder, const FolderFilter& filter) {
    bool found = false;
    filter.List(folder, [&](const FolderEntry& entry) {
        found = IsAcceptableSubfolder(folder, entry, filter);
        // Returning false ends the listing, so found keeps the answer for the last entry visited.
        return !found;
    });
    return found;
}

}  // namespace quillon
