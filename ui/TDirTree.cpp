/*
 * Shows folders as nodes whose records hold a path and whether it has been listed. ReadDrives
 * builds the top level. Below it a folder is filled in one of two ways: SelectPath reads at once
 * through ReadSubDirs, while expanding a node runs StartReading, a pool worker and then
 * ContinueReading in slices. The worker sends its results as queued calls, so nodes and jobs_ are
 * used on the GUI thread alone. A job stays in jobs_ until FinishJob or a cancel removes it, and
 * DeleteNode cancels the jobs below a node before the node goes.
 */
#include "ui/TDirTree.h"

#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <atomic>
#include <filesystem>

#include "platform/core/Errors.h"
#include "platform/shell/Folders.h"
#include "platform/shell/TrashFolders.h"
#include "ui/FolderIcons.h"
#include "ui/UiMessages.h"

namespace quillon {
namespace {

// EntryOf compares this type before its static_cast, which is what tells a DirNode from a plain
// placeholder item.
constexpr int kDirNodeType = QTreeWidgetItem::UserType + 1;
// Children added per step while a folder fills in the background, and the time one run of steps
// may hold the event loop before the window gets its turn again.
constexpr std::size_t kAddStep = 256;
constexpr qint64 kSliceMilliseconds = 15;
// How often the background probe hands its findings over.
constexpr qint64 kProbeReportMilliseconds = 50;

// A folder or top-level node. Placeholders, which only give their parent an expand button, are
// plain items without a record.
class DirNode : public QTreeWidgetItem {
public:
    explicit DirNode(std::string path) : QTreeWidgetItem(kDirNodeType), entry(std::make_unique<TDirEntry>(TDirEntry{std::move(path)})) {}
    // Held by pointer so that DeleteNode can drop the record before the node; EntryOf then returns
    // null for a node on its way out.
    std::unique_ptr<TDirEntry> entry;
};

// Qt stacks override cursors, so these may nest, as when SelectPath calls ReadSubDirs; each
// constructor needs its matching restore.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Puts back the earlier state instead of simply enabling updates, so that painting a caller had
// already suspended stays suspended.
class PaintingSuspended {
public:
    explicit PaintingSuspended(QWidget* widget) : widget_(widget), wasEnabled_(widget->updatesEnabled()) {
        widget_->setUpdatesEnabled(false);
    }
    ~PaintingSuspended() { widget_->setUpdatesEnabled(wasEnabled_); }
    PaintingSuspended(const PaintingSuspended&) = delete;
    PaintingSuspended& operator=(const PaintingSuspended&) = delete;

private:
    QWidget* widget_;
    bool wasEnabled_;
};

// Records keep paths as the file system's bytes; QString is used for display and for the public
// Directory. Both directions go through QFile's file name encoding.
QString FromPath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }
std::string ToPath(const QString& text) { return QFile::encodeName(text).toStdString(); }

// With paths that end in "/" this is a test for "same folder or below": "/home/alice/" does not
// start with "/home/al/". Without the closing slash on the prefix it would match.
bool StartsWith(const std::string& text, const std::string& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

// Drops the closing slash for display, "/home/al/" to "/home/al"; "/" is kept whole, as it would
// become empty.
QString RootText(const BrowseRoot& root) {
    return FromPath(root.path == "/" ? root.path : root.path.substr(0, root.path.size() - 1));
}

// A node counts as within itself, and a null node is within nothing.
bool IsWithin(QTreeWidgetItem* node, const QTreeWidgetItem* ancestor) {
    for (; node != nullptr; node = node->parent()) {
        if (node == ancestor) return true;
    }
    return false;
}

void AddPlaceholder(QTreeWidgetItem* node, const QString& text) {
    auto* placeholder = new QTreeWidgetItem(node, QStringList{text});
    // Enabled but not selectable, so the user cannot make a placeholder the current folder.
    placeholder->setFlags(Qt::ItemIsEnabled);
}

// Gives a folder that was found to hold acceptable sub-folders its expand button, unless it has
// been read or given one meanwhile.
void ShowExpandButton(QTreeWidgetItem* node) {
    const TDirEntry* entry = TDirTree::EntryOf(node);
    if (entry != nullptr && !entry->Scanned && node->childCount() == 0) AddPlaceholder(node, QStringLiteral("**"));
}

}  // namespace

// One folder opened by the user: read (unless it was read before) and its children probed on a
// worker thread, its nodes added on the GUI thread. The worker never touches a node; the GUI side
// drops whatever arrives for a cancelled job.
struct TDirTree::ReadJob {
    // Not owned. It may be used only while the job is not cancelled, because deleting the node
    // cancels the job first.
    QTreeWidgetItem* node = nullptr;
    std::string path;
    // A copy, so the worker is not affected when a setter changes the tree's filter during the
    // reading.
    FolderFilter filter;
    // False when the children are already there and only their expand buttons have to be found.
    bool listFirst = true;
    std::atomic<bool> cancelled{false};

    // GUI side.
    std::shared_ptr<const std::vector<std::string>> names;
    // Entry i belongs to names[i]; the probe results refer to both by that index.
    std::vector<QTreeWidgetItem*> items;  // the nodes of names, as far as they have been added
    // Keeps findings for nodes that have not been added yet; ContinueReading looks here when it
    // adds them.
    std::vector<char> hasSubfolders;
    bool probingDone = false;
};

TDirTree::TDirTree(QWidget* parent) : QTreeWidget(parent), folderIcon_(FolderIcon()) {
    setHeaderHidden(true);
    setSortingEnabled(false);  // the tree sorts each folder itself, once
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // A third folder opened meanwhile waits in the pool's queue until one of the two readings
    // ends.
    readers_.setMaxThreadCount(2);
    connect(this, &QTreeWidget::itemExpanded, this, &TDirTree::NodeExpanded);
    connect(this, &QTreeWidget::currentItemChanged, this, &TDirTree::SelectionChanged);
}

// The order matters. The flags silence SelectionChanged, cancelling lets the workers stop early,
// and waitForDone must come before the members go because the workers use this.
TDirTree::~TDirTree() {
    destroying_ = true;
    ready_ = false;
    CancelAllJobs();
    readers_.waitForDone();
    ClearNodes();
}

TDirEntry* TDirTree::EntryOf(QTreeWidgetItem* node) {
    if (node == nullptr || node->type() != kDirNodeType) return nullptr;
    return static_cast<DirNode*>(node)->entry.get();
}

QString TDirTree::Directory() const {
    const TDirEntry* entry = EntryOf(currentItem());
    return entry != nullptr ? FromPath(entry->Path) : QStringLiteral("?");
}

void TDirTree::SetDirType(TDirType value) {
    if (value == filter_.dirType) return;
    filter_.dirType = value;
    ResetTree();
}

void TDirTree::SetAllowNetwork(bool value) {
    if (value == allowNetwork_) return;
    allowNetwork_ = value;
    ResetTree();
}

void TDirTree::SetGoBelowRecycleBin(bool value) {
    if (value == filter_.goBelowTrash) return;
    filter_.goBelowTrash = value;
    ResetTree();
}

void TDirTree::showEvent(QShowEvent* event) {
    QTreeWidget::showEvent(event);
    // ready_ keeps a later show from rebuilding a tree that is already there.
    if (readOnStart_ && !ready_) ReadDrives();
}

void TDirTree::ReadDrives() {
    if (destroying_) return;
    // While this is false SelectionChanged returns at once, so removing the old nodes neither
    // emits OnChange nor overwrites lastDirs_.
    ready_ = false;
    BusyCursor busy;
    {
        PaintingSuspended suspended(this);
        ClearNodes();

        roots_ = rootsProvider_ ? rootsProvider_() : SystemBrowseRoots();
        home_ = HomeFolder();
        std::vector<std::string> mountTops;
        for (const BrowseRoot& root : roots_) {
            if (root.isMount) mountTops.push_back(root.path);
        }
        filter_.trashFolders = TrashFolders(home_, getuid(), mountTops);
        const std::string current = CurrentFolder();
        // try_emplace leaves folders remembered from an earlier build alone. The current folder
        // goes in first: with roots "/" and "/home/al/" and the current folder /home/al/pics, the
        // second root gets /home/al/pics, and the next line gives "/" only itself.
        if (const BrowseRoot* root = RootHolding(WithTrailingSlash(current))) lastDirs_.try_emplace(root->path, current);
        for (const BrowseRoot& root : roots_) lastDirs_.try_emplace(root.path, root.path);

        for (const BrowseRoot& root : roots_) {
            if (!allowNetwork_ && root.type == DriveType::Network) continue;
            if (!AcceptDir(root.path)) continue;
            QTreeWidgetItem* node = AddDirNode(nullptr, root.path, RootText(root), RootIcon(root.type, root.path == home_));
            // These types get a blind expand button even without fastLoad_, so building the top
            // level does not search them for sub-folders.
            const bool untouched = root.type == DriveType::Unknown || root.type == DriveType::NoRootDir ||
                                   root.type == DriveType::Removable || root.type == DriveType::CdRom;
            if (fastLoad_ || untouched) {
                AddPlaceholder(node, QString());
            } else {
                ProbeSubDirs(node);
            }
        }
        ready_ = true;
    }
    if (currentItem() != nullptr) scrollToItem(currentItem(), QAbstractItemView::PositionAtTop);
}

// Rebuilds the tree and then looks for a selection in steps: the folder selected before, the root
// that holds it, and last a top-level entry. A later step runs only while nothing is current.
void TDirTree::ResetTree() {
    if (!ready_) return;  // never built: the next build uses the new filters anyway
    // Taken before ReadDrives, which deletes the node the path comes from.
    const QString remembered = Directory();
    ReadDrives();
    SetDirectory(remembered);
    if (topLevelItemCount() == 0) return;
    if (currentItem() == nullptr) {
        if (const BrowseRoot* root = RootHolding(ToPath(remembered))) SetDirectory(FromPath(root->path));
    }
    if (currentItem() != nullptr) return;

    // The first top-level entry whose contents have been looked at (or the last one).
    int index = 0;
    for (; index + 1 < topLevelItemCount(); ++index) {
        QTreeWidgetItem* first = topLevelItem(index)->child(0);
        const TDirEntry* firstEntry = EntryOf(first);
        // No child at all means the probe found nothing to open, which counts as looked at. An
        // entry that still has its placeholder is passed over.
        if (first == nullptr || (firstEntry != nullptr && firstEntry->Scanned)) break;
    }
    QTreeWidgetItem* root = topLevelItem(index);
    const QString last = FromPath(lastDirs_[EntryOf(root)->Path]);
    SetDirectory(last);
    if (Directory() != last) setCurrentItem(root);
}

void TDirTree::SetDirectory(const QString& value) {
    if (value.isEmpty()) throw PlatformError(uimsg::Text(uimsg::InvalidDirectoryName).toStdString());
    if (value == QStringLiteral("?")) return;
    if (!ready_ && readOnStart_) ReadDrives();
    // Works on the text alone, without following links: "/home/al/../bo//x" becomes "/home/bo/x".
    // Nodes are found by comparing whole paths, so a leftover ".." or double slash would match
    // none.
    const std::string normal = std::filesystem::path(ToPath(value)).lexically_normal().string();
    SelectPath(CheckedDirectory(WithTrailingSlash(normal)));
}

std::string TDirTree::CheckedDirectory(std::string path) const {
    const auto isNetwork = [this](const std::string& folder) {
        const BrowseRoot* root = RootHolding(folder);
        return root != nullptr && root->type == DriveType::Network;
    };
    // Tested without the closing slash, except for "/", which would become empty.
    if (!PathExists(path.size() > 1 ? path.substr(0, path.size() - 1) : path)) {
        const BrowseRoot* currentRoot = RootHolding(WithTrailingSlash(CurrentFolder()));
        path = isNetwork(path) ? home_ : currentRoot != nullptr ? currentRoot->path : std::string("/");
    }
    // Checked after the replacement above, so a fallback root that is itself on the network also
    // leads to the home folder.
    if (!allowNetwork_ && isNetwork(path)) path = home_;
    return path;
}

void TDirTree::SelectPath(const std::string& path) {
    BusyCursor busy;
    QTreeWidgetItem* found = nullptr;
    {
        PaintingSuspended suspended(this);
        // The top-level entry that holds the folder most closely: /media/al/USB/ rather than /.
        for (int i = 0; i < topLevelItemCount(); ++i) {
            const TDirEntry* entry = EntryOf(topLevelItem(i));
            if (StartsWith(path, entry->Path) && (found == nullptr || entry->Path.size() > EntryOf(found)->Path.size())) {
                found = topLevelItem(i);
            }
        }
        if (found == nullptr) return;
        ReadSubDirs(found);
        // Goes down one level per turn. From "/home/al/" to "/home/al/pics/2024/" next starts at
        // 9, finds the slash at 13 and takes "/home/al/pics/", then finds the one at 18 and takes
        // the whole path. The search relies on the path ending with "/".
        for (std::size_t next = EntryOf(found)->Path.size(); next < path.size(); ++next) {
            next = path.find('/', next);
            found = ChildWithPath(found, path.substr(0, next + 1));
            if (found == nullptr) return;
            // The target folder is read too, so a later expansion only has to probe its children.
            ReadSubDirs(found);
        }
        setCurrentItem(found);
    }
    // Done outside the block, once painting is enabled again.
    scrollToItem(found, QAbstractItemView::PositionAtTop);
}

QTreeWidgetItem* TDirTree::ChildWithPath(QTreeWidgetItem* parent, const std::string& path) const {
    for (int i = 0; i < parent->childCount(); ++i) {
        const TDirEntry* entry = EntryOf(parent->child(i));
        if (entry != nullptr && entry->Path == path) return parent->child(i);
    }
    return nullptr;
}

// Picks the longest matching root, so a mount wins over "/". A root's own path matches only with
// its closing slash. The result points into roots_ and is invalid once ReadDrives replaces them;
// null means no root matches.
const BrowseRoot* TDirTree::RootHolding(const std::string& path) const {
    const BrowseRoot* best = nullptr;
    for (const BrowseRoot& root : roots_) {
        if (StartsWith(path, root.path) && (best == nullptr || root.path.size() > best->path.size())) best = &root;
    }
    return best;
}

QTreeWidgetItem* TDirTree::TopLevelNodeOf(QTreeWidgetItem* node) const {
    while (node->parent() != nullptr) node = node->parent();
    return node;
}

QTreeWidgetItem* TDirTree::AddDirNode(QTreeWidgetItem* parent, const std::string& path, const QString& text, const QIcon& icon) {
    auto* node = new DirNode(WithTrailingSlash(path));
    node->setText(0, text);
    node->setIcon(0, icon);
    if (parent != nullptr) {
        parent->addChild(node);
    } else {
        addTopLevelItem(node);
    }
    // Sent once the node is in the tree, so a receiver can already ask for its parent.
    emit OnGetIcon(node);
    return node;
}

void TDirTree::AddChildren(QTreeWidgetItem* node, const std::vector<std::string>& names, std::size_t first, std::size_t count) {
    const std::string& parentPath = EntryOf(node)->Path;
    QList<QTreeWidgetItem*> children;
    children.reserve(static_cast<qsizetype>(count));
    for (std::size_t i = first; i < first + count; ++i) {
        auto* child = new DirNode(parentPath + names[i] + "/");
        child->setText(0, FromPath(names[i]));
        child->setIcon(0, folderIcon_);
        children.append(child);
    }
    // Adds the whole batch in one insertion, and only then announces the icons, when all the
    // siblings are in place.
    node->addChildren(children);
    for (QTreeWidgetItem* child : children) emit OnGetIcon(child);
}

// Runs on the calling thread and stops at the question whether one acceptable sub-folder exists;
// it adds no real children.
void TDirTree::ProbeSubDirs(QTreeWidgetItem* node) {
    const TDirEntry* entry = EntryOf(node);
    if (entry == nullptr || entry->Scanned) return;
    if (HasAcceptableSubfolder(entry->Path, filter_)) ShowExpandButton(node);
}

void TDirTree::ReadSubDirs(QTreeWidgetItem* node) {
    TDirEntry* entry = EntryOf(node);
    if (entry == nullptr) return;
    // A folder still being listed in the background is read again at once; one whose children are
    // only being looked into is complete already.
    const bool beingListed =
        std::any_of(jobs_.begin(), jobs_.end(), [node](const auto& job) { return job->node == node && job->listFirst; });
    if (entry->Scanned && !beingListed) return;
    // Needed for this node's own job as well: DeleteChildren cancels only what lies below, and a
    // late list would be added to the folder a second time.
    CancelJobsWithin(node);
    BusyCursor busy;
    DeleteChildren(node);
    entry->Scanned = true;  // before reading, so that a folder that cannot be read is not tried again
    // SortedSubfolders takes a cancel flag; this reading has to be complete on return, so the flag
    // stays false.
    const std::atomic<bool> never{false};
    const std::vector<std::string> names = SortedSubfolders(entry->Path, filter_, never);
    AddChildren(node, names, 0, names.size());
}

// Placeholders have nothing to read, and expansions during a rebuild are ignored.
void TDirTree::NodeExpanded(QTreeWidgetItem* node) {
    if (EntryOf(node) != nullptr && ready_) StartReading(node);
}

void TDirTree::StartReading(QTreeWidgetItem* node) {
    TDirEntry* entry = EntryOf(node);
    // One job per node: collapsing and expanding a folder again while it is being read starts
    // nothing new.
    if (std::any_of(jobs_.begin(), jobs_.end(), [node](const auto& job) { return job->node == node; })) return;
    auto job = std::make_shared<ReadJob>();
    job->node = node;
    job->path = entry->Path;
    job->filter = filter_;
    job->listFirst = !entry->Scanned;
    if (job->listFirst) {
        // Set at the start, so that no other path takes the folder for unread while the worker is
        // busy.
        entry->Scanned = true;
        if (node->childCount() > 0) node->child(0)->setText(0, tr("Reading..."));
    } else {
        // Read before (on the way to a Directory): only its children's expand buttons are missing.
        auto names = std::make_shared<std::vector<std::string>>();
        for (int i = 0; i < node->childCount(); ++i) {
            QTreeWidgetItem* child = node->child(i);
            const TDirEntry* childEntry = EntryOf(child);
            if (childEntry == nullptr || childEntry->Scanned || child->childCount() > 0) continue;
            // Cuts the child's own name out of its path: "/home/al/pics/" below "/home/al/" gives
            // 14 - 9 - 1 = 4 characters, "pics".
            names->push_back(childEntry->Path.substr(entry->Path.size(), childEntry->Path.size() - entry->Path.size() - 1));
            job->items.push_back(child);
        }
        // Nothing left to look into, so no job is made and ReadingFinished is not emitted.
        if (names->empty()) return;
        job->names = names;
        job->hasSubfolders.assign(names->size(), 0);
    }
    jobs_.push_back(job);
    setCursor(Qt::BusyCursor);

    // The captured pointer keeps the job alive after jobs_ has dropped it; this stays valid
    // because the destructor waits for the pool.
    readers_.start([this, job] {
        // The worker goes on with its own pointer to the list, since job->names is set on the GUI
        // thread.
        std::shared_ptr<const std::vector<std::string>> names = job->names;
        if (job->listFirst) {
            names = std::make_shared<const std::vector<std::string>>(SortedSubfolders(job->path, job->filter, job->cancelled));
            if (job->cancelled) return;
            // Posted before any findings. Queued calls from one thread to one receiver arrive in
            // order, so hasSubfolders has its size before an index is written to it.
            QMetaObject::invokeMethod(this, [this, job, names] {
                if (job->cancelled) return;
                job->names = names;
                job->hasSubfolders.assign(names->size(), 0);
                ContinueReading(job);
            }, Qt::QueuedConnection);
        }
        std::vector<std::size_t> found;
        QElapsedTimer sinceReport;
        sinceReport.start();
        for (std::size_t i = 0; i < names->size() && !job->cancelled; ++i) {
            if (HasAcceptableSubfolder(job->path + (*names)[i] + "/", job->filter)) found.push_back(i);
            const bool last = i + 1 == names->size();
            // Findings are gathered for a while instead of being posted one by one; the last name
            // sends whatever remains.
            if ((!found.empty() && sinceReport.elapsed() >= kProbeReportMilliseconds) || last) {
                QMetaObject::invokeMethod(this, [job, found = std::move(found)] {
                    if (job->cancelled) return;
                    for (std::size_t index : found) {
                        job->hasSubfolders[index] = 1;
                        // A node not added yet is skipped here and gets its button from
                        // ContinueReading through hasSubfolders.
                        if (index < job->items.size()) ShowExpandButton(job->items[index]);
                    }
                }, Qt::QueuedConnection);
                // The vector was moved from; clearing it gives it a known empty state for the next
                // round.
                found.clear();
                sinceReport.restart();
            }
        }
        // Posted for an empty list as well, so that such a job also comes to its end.
        QMetaObject::invokeMethod(this, [this, job] {
            if (job->cancelled) return;
            job->probingDone = true;
            ContinueReading(job);
        }, Qt::QueuedConnection);
    });
}

// Called when the list arrives, again after each unfinished slice, and when probing ends. It picks
// up where items stops, so the calls need no order among themselves.
void TDirTree::ContinueReading(const std::shared_ptr<ReadJob>& job) {
    if (job->cancelled || !job->names) return;
    const std::vector<std::string>& names = *job->names;
    if (job->listFirst && job->items.size() < names.size()) {
        // Only before the first batch; later it would delete the nodes already added.
        if (job->items.empty()) DeleteChildren(job->node);  // the placeholder
        QElapsedTimer slice;
        slice.start();
        // The clock is read between batches, not within one. 600 names go in as 256, 256 and 88,
        // in one slice or spread over several.
        while (job->items.size() < names.size() && slice.elapsed() < kSliceMilliseconds) {
            const std::size_t first = job->items.size();
            const std::size_t count = std::min(kAddStep, names.size() - first);
            AddChildren(job->node, names, first, count);
            for (std::size_t i = first; i < first + count; ++i) {
                // With the placeholder gone, child i is the node of names[i].
                job->items.push_back(job->node->child(static_cast<int>(i)));
                if (job->hasSubfolders[i]) ShowExpandButton(job->items.back());
            }
        }
        if (job->items.size() < names.size()) {
            // Queued rather than looped, so that input and painting get their turn between slices.
            QMetaObject::invokeMethod(this, [this, job] { ContinueReading(job); }, Qt::QueuedConnection);
            return;
        }
    }
    if (job->listFirst && names.empty()) DeleteChildren(job->node);  // nothing inside: no expand button
    // Adding and probing may end in either order; the job finishes when both are done.
    if (job->probingDone) FinishJob(job);
}

void TDirTree::FinishJob(const std::shared_ptr<ReadJob>& job) {
    std::erase(jobs_, job);
    if (jobs_.empty()) {
        unsetCursor();
        emit ReadingFinished();
    }
}

// Finds jobs by walking up from their nodes, so the branch must still be attached below the given
// node. The flag stops the worker and the calls already queued; ReadingFinished is not emitted.
void TDirTree::CancelJobsWithin(QTreeWidgetItem* node) {
    const auto cancelled = std::erase_if(jobs_, [node](const std::shared_ptr<ReadJob>& job) {
        if (!IsWithin(job->node, node)) return false;
        job->cancelled = true;
        return true;
    });
    if (cancelled > 0 && jobs_.empty()) unsetCursor();
}

void TDirTree::CancelAllJobs() {
    for (const auto& job : jobs_) job->cancelled = true;
    jobs_.clear();
    unsetCursor();
}

void TDirTree::SelectionChanged(QTreeWidgetItem* current) {
    if (destroying_ || !ready_) return;
    // Remembered under the top-level entry: choosing /home/al/pics/ below /home/al/ stores it with
    // the key "/home/al/".
    if (const TDirEntry* entry = EntryOf(current)) lastDirs_[EntryOf(TopLevelNodeOf(current))->Path] = entry->Path;
    emit OnChange(current);
}

void TDirTree::ClearNodes() {
    CancelAllJobs();
    DeleteChildren(invisibleRootItem());
}

void TDirTree::DeleteChildren(QTreeWidgetItem* node) {
    // takeChildren detaches the children first, so the loop does not run over a list that the
    // deletions change.
    for (QTreeWidgetItem* child : node->takeChildren()) DeleteNode(child);
}

void TDirTree::DeleteNode(QTreeWidgetItem* node) {
    // Must come before the children are detached, or a job deeper in the branch would no longer
    // lead up to this node.
    CancelJobsWithin(node);
    DeleteChildren(node);
    if (node->type() == kDirNodeType) static_cast<DirNode*>(node)->entry.reset();
    // The item itself is still valid here, though it has already lost its parent, children and
    // record.
    emit OnDeleteItem(node);
    delete node;
}

}  // namespace quillon
