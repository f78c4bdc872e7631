// The folder tree over a temporary folder tree (tests/ui/support/FolderFixture.h): what each
// filter lets through, where Directory lands, what is remembered per top-level entry, and the
// reading in the background.

#include <QDir>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "platform/core/Errors.h"
#include "support/FolderFixture.h"
#include "support/Settled.h"
#include "tests/support/NoFileAccessOverride.h"
#include "ui/TDirTree.h"
#include "ui/UiMessages.h"

using quillon::TDirTree;
using quillon::TDirType;
using quillon::test::FolderFixture;

namespace {

// Each test builds a tree over freshly made folders, selects a folder with SetDirectory or expands
// an entry, and compares the entries' texts, Directory or LastDirs. Before each test init makes
// the folders and moves the process into usb/photos, since the tree falls back to the entry
// holding the current folder. NewTree sets the options and the source of top-level entries, then
// calls ReadDrives, which builds that level. SetDirectory has finished reading when it returns,
// while expanding an entry reads in the background and has to be waited for through IsReading.
QStringList ChildTexts(QTreeWidgetItem* node) {
    QStringList texts;
    for (int i = 0; i < node->childCount(); ++i) texts << node->child(i)->text(0);
    return texts;
}

// Works on its own copy, for comparisons where only the set of names matters. The order the tree
// shows is checked separately in the test that opens folders.
QStringList Sorted(QStringList list) {
    list.sort();
    return list;
}

}  // namespace

// Qt Test calls init and cleanup around every test function and every data row, so no row sees
// folders or selections left by another. initTestCase runs once, before all of them.
class TDirTreeTest : public QObject {
    Q_OBJECT

private:
    // The tree's roots provider reads this member through the captured this pointer, so the
    // fixture has to exist as long as the tree does.
    std::unique_ptr<FolderFixture> fixture_;
    std::unique_ptr<TDirTree> tree_;
    // The current folder belongs to the whole process; this is where cleanup returns to.
    QString savedCurrent_;

    QString F(const QString& relative) const { return fixture_->Folder(relative); }

    // A tree over the fixture's roots, built at once.
    void NewTree(bool fastLoad = true) {
        // Replaces an earlier tree, so a test can call NewTree again to get rid of hooks and
        // selection.
        tree_ = std::make_unique<TDirTree>();
        tree_->SetFastLoad(fastLoad);
        tree_->SetRootsProvider([this] { return fixture_->Roots(); });
        // Comes last because it builds the top level at once from the provider and the fast load
        // setting given above.
        tree_->ReadDrives();
    }

private slots:
    void initTestCase() {
        // A fixed default locale keeps results that depend on it the same on every machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        savedCurrent_ = QDir::currentPath();
    }
    void init() {
        fixture_ = std::make_unique<FolderFixture>();
        // Tests rely on this place: a vanished folder falls back to usb, and the usb entry's
        // remembered folder starts as photos.
        QDir::setCurrent(F("usb/photos"));
    }
    void cleanup() {
        // The tree goes first because it refers to the fixture, and the process leaves the
        // temporary folder before the fixture is destroyed.
        tree_.reset();
        QDir::setCurrent(savedCurrent_);
        fixture_.reset();
    }

    // Each row gives a filter, whether to look below the trash, a folder to select and the names
    // expected directly below it. Some row names end in a blank only to differ from an earlier row
    // of the same wording.
    void FiltersDecideWhichFoldersAreListed_data() {
        QTest::addColumn<int>("dirType");
        QTest::addColumn<bool>("goBelowTrash");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QStringList>("listed");
        const int all = quillon::dtNormal | quillon::dtAll;
        const QStringList everything = FolderFixture::AllHomeFolders();
        // Keeps the names that do not start with a dot, which is what makes a folder hidden here.
        QStringList notHidden = everything.filter(QRegularExpression("^[^.]"));
        // On a mounted volume the trash folder carries the user's number, for example .Trash-1000
        // for user 1000, so the name has to be built at run time.
        const QString trash = QStringLiteral(".Trash-%1").arg(getuid());

        QTest::newRow("all folders, links to folders and the looping link") << all << true << "home" << everything;
        QTest::newRow("normal leaves the hidden ones out") << int(quillon::dtNormal) << true << "home" << notHidden;
        QTest::newRow("hidden alone lists only hidden ones") << int(quillon::dtHidden) << true << "home"
                                                            << QStringList{".hidden", ".local"};
        QTest::newRow("normal and hidden together list all") << int(quillon::dtNormal | quillon::dtHidden) << true
                                                            << "home" << everything;
        QTest::newRow("read-only alone lets nothing through") << int(quillon::dtReadOnly) << true << "home"
                                                             << QStringList{};
        QTest::newRow("a link is read where it leads") << all << true << "home/link_to_alpha" << QStringList{"Inner"};
        // The link leads back to home, so three steps through it list the same folders again. Only
        // the folders named in the path are opened, which keeps the loop from running on without
        // end.
        QTest::newRow("a link back up nests as deep as opened") << all << true << "home/loop/loop/loop" << everything;
        QTest::newRow("the user's trash is listed") << all << false << "home/.local/share" << QStringList{"Trash"};
        QTest::newRow("but not what lies in it") << all << false << "home/.local/share/Trash" << QStringList{};
        QTest::newRow("unless asked to") << all << true << "home/.local/share/Trash" << QStringList{"files"};
        QTest::newRow("a mount's trash is listed") << all << false << "usb" << QStringList{trash, "photos"};
        QTest::newRow("but not what lies in it ") << all << false << "usb/" + trash << QStringList{};
        QTest::newRow("unless asked to ") << all << true << "usb/" + trash << QStringList{"files"};
    }

    void FiltersDecideWhichFoldersAreListed() {
        QFETCH(int, dirType);
        QFETCH(bool, goBelowTrash);
        QFETCH(QString, folder);
        QFETCH(QStringList, listed);
        NewTree();
        // The flags travel through the data table as a plain int and become the flag type again
        // here.
        tree_->SetDirType(TDirType::fromInt(dirType));
        tree_->SetGoBelowRecycleBin(goBelowTrash);
        tree_->SetDirectory(F(folder));
        // Checked before the children, because after a fallback currentItem would be another
        // folder and its list would mislead.
        QCOMPARE(tree_->Directory(), F(folder));
        QCOMPARE(Sorted(ChildTexts(tree_->currentItem())), Sorted(listed));
    }

    void AnUnreadableFolderShowsNoChildren() {
        NewTree();
        // File permissions do not hold back a privileged process such as a test run as root, so
        // this object has to be alive while the locked folder is read.
        quillon::test::NoFileAccessOverride asAnyUser;
        tree_->SetDirectory(F("home/locked"));
        QCOMPARE(tree_->Directory(), F("home/locked"));
        QCOMPARE(tree_->currentItem()->childCount(), 0);
        // The folder counts as read although reading failed, so it is not left looking like an
        // entry still to be opened.
        QVERIFY(TDirTree::EntryOf(tree_->currentItem())->Scanned);
    }

    void TheOwnersHooksVetoAndReplaceTheListing() {
        NewTree();
        // The hook gets the full path with a slash at its end, which is why "/beta/" matches the
        // folder itself. Returning false leaves it out.
        tree_->SetOnAddDir([](const std::string& path) { return path.find("/beta/") == std::string::npos; });
        tree_->SetDirectory(F("home"));
        QVERIFY(!ChildTexts(tree_->currentItem()).contains("beta"));
        QVERIFY(ChildTexts(tree_->currentItem()).contains("Alpha"));

        // A new tree, so that the veto above plays no part in the second half.
        NewTree();
        // This hook takes the place of reading the disk: usb really holds photos, but only what is
        // passed to visit can appear. The second entry lacks the directory attribute and is
        // dropped.
        tree_->SetOnFindDir([](const std::string&, const std::function<bool(const quillon::FolderEntry&)>& visit) {
            visit({"made-up", quillon::kAttrDirectory});
            visit({"not-a-folder", 0});
            return true;
        });
        tree_->SetDirectory(F("usb"));
        QCOMPARE(ChildTexts(tree_->currentItem()), QStringList{"made-up"});
    }

    // Values are relative to the fixture's folder, except "?" and absolute ones.
    void DirectoryLandsWhereItShould_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("allowNetwork");
        QTest::addColumn<QString>("selected");
        const QString blanks = QString::fromUtf8("home/My Folder \xC3\x84\xC3\x96/sub");
        QTest::newRow("without the trailing slash") << "home/Alpha/Inner" << true << "home/Alpha/Inner";
        QTest::newRow("with it") << "home/Alpha/Inner/" << true << "home/Alpha/Inner";
        QTest::newRow("a top-level entry") << "usb" << true << "usb";
        QTest::newRow("blanks and non-ASCII letters") << blanks << true << blanks;
        QTest::newRow("dots and doubled slashes") << "home/./beta//" << true << "home/beta";
        // On a file system that tells case apart home/alpha does not exist, so it is handled like
        // a vanished folder and the entry holding the current folder, usb, is selected.
        QTest::newRow("case matters: alpha is not Alpha") << "home/alpha" << true << "usb";
        QTest::newRow("question mark keeps the selection") << "?" << true << "home/beta";
        QTest::newRow("a vanished folder selects the entry of the current folder") << "home/gone" << true << "usb";
        // Unlike a vanished folder, this one exists but is kept out by the filter for normal
        // folders, so the selection stays where it was.
        QTest::newRow("a folder the tree does not show keeps the selection") << "home/.hidden/deep" << true
                                                                             << "home/beta";
        QTest::newRow("outside every entry keeps the selection") << "/" << true << "home/beta";
        QTest::newRow("a network folder") << "net/shared" << true << "net/shared";
        QTest::newRow("a network folder when refused") << "net/shared" << false << "home";
        // A missing network folder leads to home and not to usb, the entry of the current folder
        // that a missing local folder leads to.
        QTest::newRow("a vanished network folder") << "net/gone" << true << "home";
    }

    void DirectoryLandsWhereItShould() {
        QFETCH(QString, value);
        QFETCH(bool, allowNetwork);
        QFETCH(QString, selected);
        NewTree();
        tree_->SetDirType(quillon::dtNormal);
        tree_->SetAllowNetwork(allowNetwork);
        // Starting from home/beta makes the outcomes distinct: a kept selection shows home/beta, a
        // fallback shows usb or home.
        tree_->SetDirectory(F("home/beta"));
        QCOMPARE(tree_->Directory(), F("home/beta"));
        tree_->SetDirectory(value == "?" || value.startsWith('/') ? value : F(value));
        QCOMPARE(tree_->Directory(), F(selected));
    }

    void AnEmptyDirectoryIsRefused() {
        NewTree();
        try {
            tree_->SetDirectory(QString());
            // Reached only if nothing was thrown; QFAIL records the failure and returns from the
            // test.
            QFAIL("no error");
        } catch (const quillon::PlatformError& error) {
            QCOMPARE(QString(error.what()), QString(quillon::uimsg::InvalidDirectoryName));
        }
        // A question mark stands for no selection, so the refused value has not selected anything.
        QCOMPARE(tree_->Directory(), QStringLiteral("?"));
    }

    void LastDirsAreKeptPerTopLevelEntry() {
        NewTree();
        const std::string home = fixture_->FolderPath("home");
        const std::string usb = fixture_->FolderPath("usb");
        // The entry holding the current folder starts with that folder as the system gives it.
        QCOMPARE(tree_->LastDirs().at(usb), usb + "photos");
        QCOMPARE(tree_->LastDirs().at(home), home);

        QSignalSpy changes(tree_.get(), &TDirTree::OnChange);
        tree_->SetDirectory(F("home/Alpha/Inner"));
        tree_->SetDirectory(F("usb/photos"));
        tree_->SetDirectory(F("net/shared"));
        tree_->SetDirectory(F("home/beta"));
        // Four moves give four signals. Within home the later beta replaces Alpha/Inner, while the
        // moves to usb and net leave the home entry alone.
        QCOMPARE(changes.count(), 4);
        QCOMPARE(tree_->LastDirs().at(home), home + "beta/");
        QCOMPARE(tree_->LastDirs().at(usb), usb + "photos/");
        QCOMPARE(tree_->LastDirs().at(fixture_->FolderPath("net")), fixture_->FolderPath("net/shared"));
        // The disc was never visited, so its remembered folder is still its own top.
        QCOMPARE(tree_->LastDirs().at(fixture_->FolderPath("disc")), fixture_->FolderPath("disc"));

        // Rebuilding the top level clears the selection without a change event or a new LastDirs entry.
        changes.clear();
        tree_->ReadDrives();
        QCOMPARE(tree_->Directory(), QStringLiteral("?"));
        QCOMPARE(changes.count(), 0);
        // The remembered folder outlives the rebuilt top level, even though nothing is selected
        // any more.
        QCOMPARE(tree_->LastDirs().at(home), home + "beta/");
    }

    void ResetTreeKeepsTheSelection() {
        NewTree();
        tree_->SetDirectory(F("home/Alpha/Inner"));
        tree_->SetDirType(TDirType(quillon::dtNormal) | quillon::dtHidden);
        QCOMPARE(tree_->Directory(), F("home/Alpha/Inner"));
        // Changing the filter rereads the tree at once: .hidden shows up without another call, and
        // the selection is found again in the new entries.
        QVERIFY(ChildTexts(tree_->topLevelItem(0)).contains(".hidden"));

        // A filter that hides the folder falls back to its top-level entry.
        tree_->SetDirType(quillon::dtHidden);
        QCOMPARE(tree_->Directory(), F("home"));

        // Refusing the network while on it: the home folder.
        tree_->SetDirType(quillon::dtAll);
        tree_->SetDirectory(F("net/shared"));
        tree_->SetAllowNetwork(false);
        QCOMPARE(tree_->Directory(), F("home"));
        // Of the four entries home, usb, net and disc, only the refused network one is gone.
        QCOMPARE(tree_->topLevelItemCount(), 3);
    }

    void TheTopLevelIsOnlyTouchedWhereItIsSafe_data() {
        QTest::addColumn<bool>("fastLoad");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("fast load touches nothing") << true << QStringList{};
        QTest::newRow("otherwise fixed and network entries are probed") << false
                                                                        << QStringList{"home", "net"};
    }

    void TheTopLevelIsOnlyTouchedWhereItIsSafe() {
        QFETCH(bool, fastLoad);
        QFETCH(QStringList, listed);
        // Shared between the test and the hook, so the list stays valid however long the tree
        // holds on to its hook.
        auto folders = std::make_shared<QStringList>();
        TDirTree tree;
        tree.SetFastLoad(fastLoad);
        tree.SetRootsProvider([this] { return fixture_->Roots(); });
        // Notes each folder the tree asks for, then passes the call on to the real listing, so the
        // tree behaves as usual. It must be in place before ReadDrives, which is why NewTree is
        // not used here.
        tree.SetOnFindDir([folders](const std::string& folder, const auto& visit) {
            *folders << QString::fromStdString(folder);
            return quillon::ListFolder(folder, visit);
        });
        tree.ReadDrives();
        QStringList expected;
        for (const QString& folder : listed) expected << F(folder);
        // Compares order and number too: without fast load home and then net are each read once,
        // and usb and disc not at all.
        QCOMPARE(*folders, expected);
        // Every entry gets an expand button: the probed ones because they hold folders.
        for (int i = 0; i < tree.topLevelItemCount(); ++i) QCOMPARE(tree.topLevelItem(i)->childCount(), 1);
    }

    void OpeningAFolderReadsItInTheBackground() {
        NewTree(false);
        // The folders are made in an unsorted order, so the order checked below has to come from
        // the tree.
        fixture_->MakeFolder("home/sorted/gamma10");
        for (const char* name : {"beta", "Alpha", "gamma9", "alpha2/x", "\xC3\x84rger"}) {
            fixture_->MakeFolder("home/sorted/" + QString::fromUtf8(name));
        }
        tree_->SetDirectory(F("home/sorted"));
        QTreeWidgetItem* sorted = tree_->currentItem();
        // Read on the way, but its children not yet looked into.
        QCOMPARE(sorted->child(1)->childCount(), 0);
        sorted->setExpanded(true);
        // The result arrives through the event loop, which this macro keeps running while it
        // waits; a plain check would run too early.
        QTRY_VERIFY_WITH_TIMEOUT(!tree_->IsReading(), quillon::test::HangMs);
        // Upper and lower case sort together, Ä sorts among the a names, and numbers compare by
        // value: gamma9 comes before gamma10, which a comparison letter by letter would turn
        // round.
        QCOMPARE(ChildTexts(sorted), (QStringList{"Alpha", "alpha2", QString::fromUtf8("\xC3\x84rger"), "beta", "gamma9", "gamma10"}));
        QCOMPARE(sorted->child(1)->childCount(), 1);  // alpha2 holds x
        QCOMPARE(sorted->child(0)->childCount(), 0);

        // An unread entry: an empty disc loses its expand button once opened.
        QTreeWidgetItem* disc = tree_->topLevelItem(3);
        // The one child only provides the expand button, since nothing has been read from the disc
        // so far.
        QCOMPARE(disc->childCount(), 1);
        disc->setExpanded(true);
        QTRY_VERIFY_WITH_TIMEOUT(!tree_->IsReading(), quillon::test::HangMs);
        QCOMPARE(disc->childCount(), 0);

        // The home entry: every folder, each with an expand button only when it holds one.
        QTreeWidgetItem* home = tree_->topLevelItem(0);
        home->setExpanded(true);
        QTRY_VERIFY_WITH_TIMEOUT(!tree_->IsReading(), quillon::test::HangMs);
        QCOMPARE(Sorted(ChildTexts(home)), Sorted(QStringList(FolderFixture::AllHomeFolders()) << "sorted"));
        for (int i = 0; i < home->childCount(); ++i) {
            const QString name = home->child(i)->text(0);
            // beta is empty and gets no button. sorted was read earlier and keeps its six real
            // children. Each of the others has one child, enough to show the button.
            QCOMPARE(home->child(i)->childCount(), name == "beta" ? 0 : name == "sorted" ? 6 : 1);
        }
    }
};

// Creates the QApplication that the tree widget needs and runs the slots in the order they are
// declared.
QTEST_MAIN(TDirTreeTest)
#include "TDirTreeTest.moc"
