#pragma once
// A tree of the folders a user browses: the root, the home folder and the mounts at the top
// level, their folders below, read from the disk only as the user opens them. It reports and takes
// the selected folder as a path ending with "/" (Directory), filters folders (DirType, trash,
// network mounts, the owner's hooks) and remembers the folder last selected under each top-level
// entry (LastDirs).
//
// Opening a folder reads and sorts its sub-folders on a worker thread, adds them in slices between
// other events and then looks one level ahead in each for the expand buttons, so that a folder of
// a hundred thousand sub-folders leaves the window responsive. Setting Directory reads the folders
// on its way at once, because its callers expect the selection when it returns.

#include <QThreadPool>
#include <QTreeWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/shell/MountTable.h"
#include "ui/FolderScan.h"

namespace quillon {

struct TDirEntry {
    std::string Path;  // ends with "/"
    bool Scanned = false;
};

class TDirTree : public QTreeWidget {
    Q_OBJECT

public:
    explicit TDirTree(QWidget* parent = nullptr);
    ~TDirTree() override;

    // The selected folder, or "?" when nothing is selected.
    QString Directory() const;
    // Selects the folder, reading the folders on the way. "?" does nothing; an empty value is a
    // PlatformError (uimsg::InvalidDirectoryName); a missing folder selects the top-level entry that
    // holds the current folder (the home folder for one on a network mount); a network folder while
    // AllowNetwork is false selects the home folder; a folder the tree does not show leaves the
    // selection as it is.
    void SetDirectory(const QString& value);

    // Changing one of these three to a new value rebuilds the tree (ResetTree).
    TDirType DirType() const { return filter_.dirType; }
    void SetDirType(TDirType value);
    bool AllowNetwork() const { return allowNetwork_; }
    void SetAllowNetwork(bool value);
    bool GoBelowRecycleBin() const { return filter_.goBelowTrash; }
    void SetGoBelowRecycleBin(bool value);
    // Top-level entries get an expand button without being touched.
    bool FastLoad() const { return fastLoad_; }
    void SetFastLoad(bool value) { fastLoad_ = value; }
    // Build the top level when the tree is first shown (or first given a Directory).
    bool ReadOnStart() const { return readOnStart_; }
    void SetReadOnStart(bool value) { readOnStart_ = value; }

    // Owner's hooks; they run on a worker thread while a folder is opened, so they must be safe to
    // call from there. They take effect at the next reading.
    void SetOnAddDir(AddDirHook hook) { filter_.onAddDir = std::move(hook); }
    void SetOnFindDir(FindDirHook hook) { filter_.onFindDir = std::move(hook); }
    // Where the top level comes from; the machine's mount table unless replaced.
    void SetRootsProvider(std::function<std::vector<BrowseRoot>()> provider) { rootsProvider_ = std::move(provider); }

    // The folder last selected under each top-level entry, by the entry's path. At first each entry
    // holds its own path, and the one holding the current folder holds that folder as the system
    // reports it.
    const std::map<std::string, std::string>& LastDirs() const { return lastDirs_; }

    void ReadDrives();
    void ResetTree();
    void ReadSubDirs(QTreeWidgetItem* node);
    void ProbeSubDirs(QTreeWidgetItem* node);
    bool AcceptDir(const std::string& path) const { return filter_.AcceptDir(path); }
    bool MatchesDirType(std::uint32_t attributes) const { return filter_.MatchesDirType(attributes); }

    // The record of a folder or top-level node; null for a placeholder.
    static TDirEntry* EntryOf(QTreeWidgetItem* node);
    // True while a folder is being read in the background.
    bool IsReading() const { return !jobs_.empty(); }

signals:
    // The selection changed (never while the top level is being rebuilt).
    void OnChange(QTreeWidgetItem* node);
    // A node got its icon; the owner may change it.
    void OnGetIcon(QTreeWidgetItem* node);
    // A node is about to go; its record is already gone.
    void OnDeleteItem(QTreeWidgetItem* node);
    // The last background reading ended.
    void ReadingFinished();

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct ReadJob;

    QTreeWidgetItem* AddDirNode(QTreeWidgetItem* parent, const std::string& path, const QString& text, const QIcon& icon);
    void ClearNodes();
    void DeleteChildren(QTreeWidgetItem* node);
    void DeleteNode(QTreeWidgetItem* node);
    void AddChildren(QTreeWidgetItem* node, const std::vector<std::string>& names, std::size_t first, std::size_t count);
    void NodeExpanded(QTreeWidgetItem* node);
    void SelectionChanged(QTreeWidgetItem* current);

    void StartReading(QTreeWidgetItem* node);
    void ContinueReading(const std::shared_ptr<ReadJob>& job);
    void FinishJob(const std::shared_ptr<ReadJob>& job);
    void CancelJobsWithin(QTreeWidgetItem* node);
    void CancelAllJobs();

    const BrowseRoot* RootHolding(const std::string& path) const;
    QTreeWidgetItem* TopLevelNodeOf(QTreeWidgetItem* node) const;
    QTreeWidgetItem* ChildWithPath(QTreeWidgetItem* parent, const std::string& path) const;
    std::string CheckedDirectory(std::string value) const;
    void SelectPath(const std::string& path);

    FolderFilter filter_;
    bool allowNetwork_ = true;
    bool fastLoad_ = false;
    bool readOnStart_ = true;
    bool ready_ = false;
    bool destroying_ = false;
    std::function<std::vector<BrowseRoot>()> rootsProvider_;
    std::vector<BrowseRoot> roots_;
    std::string home_;
    std::map<std::string, std::string> lastDirs_;
    QIcon folderIcon_;
    std::vector<std::shared_ptr<ReadJob>> jobs_;
    QThreadPool readers_;
};

}  // namespace quillon
