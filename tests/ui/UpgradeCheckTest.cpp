// The "Check for Upgrade..." flow through the about window, with a stand-in updater that records
// the arguments it gets, the browse dialog driven like a user would, and the remembered path read
// back from the settings store.

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>

#include "support/ConfigHome.h"
#include "support/FakeOpener.h"
#include "support/Files.h"
#include "support/ModalAnswerer.h"
#include "support/Settled.h"
#include "ui/AboutBox.h"
#include "ui/SettingsStore.h"
#include "ui/TBrowseForFolderDlg.h"
#include "ui/TDirTree.h"
#include "ui/TSaveEdit.h"
#include "ui/UiMessages.h"
#include "ui/UpgradeCheck.h"
#include "ui/WebAddresses.h"

using namespace quillon;
using quillon::test::ModalAnswerer;

namespace {

// The tests store the remembered path under this key, as the value "SaveEdit1", before they make
// the about window. The outcome is read back through the SaveEdit1 control of a second window.
const QString kStoreKey = QStringLiteral("Software\\Holmvane\\Renewdesk\\Program Path");
const QString kUpdates = QString::fromUtf8("Updates \xC3\x9C");  // a folder with a blank and a non-ASCII letter

// How a row ends the browse dialog. None means that no such dialog is expected: one that opens
// anyway is closed without being counted.
enum class BrowseEnd { None, Ok, Cancel, CloseBox };

}  // namespace

// The macro specialises a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(BrowseEnd)

class UpgradeCheckTest : public QObject {
    Q_OBJECT

private:
    // Held by pointer so that init can make a new one for every test function and every data row.
    std::unique_ptr<quillon::test::ConfigHome> config_;
    std::unique_ptr<QTemporaryDir> dir_;
    // The current folder belongs to the whole process, and one test moves it into the temporary
    // folder.
    QString savedCurrent_;

    // Relative names are under the temporary folder; a trailing "/" is kept.
    QString P(const QString& relative) const { return dir_->path() + QLatin1Char('/') + relative; }
    QString Record() const { return P("args"); }

    void WriteProgram(const QString& relative, const QByteArray& text, QFile::Permissions permissions) {
        test::WriteFile(P(relative), text);
        QFile::setPermissions(P(relative), permissions);
    }

    // Every argument ends with a NUL, so "a\0b\0" splits into "a", "b" and an empty piece, which
    // is dropped. Without a record the list is empty, as it is for a run without arguments; tests
    // that need to tell the two apart check for the file itself.
    QStringList RecordedArguments() const {
        QStringList arguments;
        if (!QFile::exists(Record())) return arguments;
        for (const QByteArray& argument : test::ReadFile(Record()).split('\0')) arguments << QString::fromUtf8(argument);
        arguments.removeLast();  // after the last NUL
        return arguments;
    }

    // Makes the temporary folder the tree's only root, in place of the machine's own drives. The
    // root is captured by copy because callers pass a temporary string that is gone once this
    // returns.
    static void UseFolderTree(TBrowseForFolderDlg* dialog, const std::string& root) {
        dialog->DirTree->SetRootsProvider([root] { return std::vector<BrowseRoot>{{root, DriveType::Fixed, true}}; });
    }

private slots:
    void init() {
        config_ = std::make_unique<quillon::test::ConfigHome>();
        dir_ = std::make_unique<QTemporaryDir>();
        savedCurrent_ = QDir::currentPath();
        // A NUL after each argument keeps blanks and line breaks inside it intact. The redirection
        // is on the whole loop, so the file appears even when there are no arguments.
        const QByteArray recorder =
            "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > '" + Record().toUtf8() + "'\n";
        const auto executable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
        WriteProgram(kUpdates + "/Renewdesk", recorder, executable);
        // A runnable updater right in the temporary folder, the bait for the test that makes this
        // the current folder.
        WriteProgram("Renewdesk", recorder, executable);
        WriteProgram("noexec/Renewdesk", recorder, QFile::ReadOwner | QFile::WriteOwner);
        // The file has its execute permission, so it passes for a program, but starting it fails
        // because its interpreter does not exist.
        WriteProgram("broken/Renewdesk", "#!/nonexistent/interpreter\n", executable);
        QDir().mkpath(P("plain"));
        // A directory with the updater's name. Directories normally carry execute permission too,
        // so checking that permission alone would take it for a program.
        QDir().mkpath(P("folder/Renewdesk"));
    }
    // Leaves the temporary folder before deleting it, then releases the rest in the reverse order
    // of init.
    void cleanup() {
        QDir::setCurrent(savedCurrent_);
        dir_.reset();
        config_.reset();
    }

    // Paths in the rows are relative to the temporary folder, and an empty "stored" means that no
    // value is written at all. In "found by browsing", for example, Yes to the first question
    // opens the dialog, OK in the updater's folder starts it, and the full file path is
    // remembered; no download question follows.
    void TheFlowEndsWhereItShould_data() {
        using B = QMessageBox::StandardButton;
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QList<B>>("answers");
        QTest::addColumn<QString>("browseTo");
        QTest::addColumn<BrowseEnd>("browseEnd");
        QTest::addColumn<QStringList>("questions");
        QTest::addColumn<bool>("started");
        QTest::addColumn<bool>("downloadOffered");
        QTest::addColumn<QString>("storedAfter");

        const QString missing = uimsg::UpdaterMissingQuestion;
        const QString download = uimsg::DownloadUpdaterQuestion;
        const QString updater = kUpdates + "/Renewdesk";
        QTest::newRow("remembered updater starts at once")
            << updater << QList<B>{} << "" << BrowseEnd::None << QStringList{} << true << false << updater;
        QTest::newRow("not installed, no download") << "" << QList<B>{B::No, B::No} << "" << BrowseEnd::None
                                                    << QStringList{missing, download} << false << false << "";
        QTest::newRow("not installed, download") << "" << QList<B>{B::No, B::Yes} << "" << BrowseEnd::None
                                                 << QStringList{missing, download} << false << true << "";
        QTest::newRow("found by browsing") << "" << QList<B>{B::Yes} << kUpdates << BrowseEnd::Ok
                                           << QStringList{missing} << true << false << updater;
        // The folder is remembered although the dialog was cancelled, with a trailing "/" and no
        // file name. The flow then goes on to the download question.
        QTest::newRow("browsing cancelled keeps the last folder")
            << "" << QList<B>{B::Yes, B::No} << "plain" << BrowseEnd::Cancel << QStringList{missing, download}
            << false << false << "plain/";
        QTest::newRow("the close box is a cancel") << "" << QList<B>{B::Yes, B::Yes} << kUpdates << BrowseEnd::CloseBox
                                                   << QStringList{missing, download} << false << true << kUpdates + "/";
        QTest::newRow("a remembered folder is no updater")
            << kUpdates + "/" << QList<B>{B::No, B::No} << "" << BrowseEnd::None << QStringList{missing, download}
            << false << false << kUpdates + "/";
        QTest::newRow("a remembered file that may not be run")
            << "noexec/Renewdesk" << QList<B>{B::No, B::No} << "" << BrowseEnd::None
            << QStringList{missing, download} << false << false << "noexec/Renewdesk";
    }

    void TheFlowEndsWhereItShould() {
        QFETCH(QString, stored);
        QFETCH(QList<QMessageBox::StandardButton>, answers);
        QFETCH(QString, browseTo);
        QFETCH(BrowseEnd, browseEnd);
        QFETCH(QStringList, questions);
        QFETCH(bool, started);
        QFETCH(bool, downloadOffered);
        QFETCH(QString, storedAfter);

        // Has to come before the about window is made, so that the window finds the value.
        if (!stored.isEmpty()) SettingsStore().WriteText(kStoreKey, "SaveEdit1", P(stored));
        QWidget mainWindow;
        mainWindow.show();
        TAboutBox box(&mainWindow);
        UseFolderTree(box.BrowseForFolderDlg, P("").toStdString());
        test::FakeOpener browser;
        browser.Install("exit 0");
        int browsed = 0;
        // The dialogs open while the click below is still being handled, so whatever answers them
        // must be in place beforehand.
        ModalAnswerer answerer([&](QWidget* modal) {
            auto* dialog = qobject_cast<TBrowseForFolderDlg*>(modal);
            // An unexpected modal window is closed so that the test cannot hang on it. It is not
            // counted, and the checks after the click show the difference.
            if (dialog == nullptr || browseEnd == BrowseEnd::None) {
                modal->close();
                return;
            }
            ++browsed;
            dialog->DirTree->SetDirectory(P(browseTo));
            if (browseEnd == BrowseEnd::Ok) {
                dialog->BitBtn1->click();
            } else if (browseEnd == BrowseEnd::Cancel) {
                dialog->BitBtn2->click();
            } else {
                dialog->close();
            }
        });
        answerer.Answers = answers;

        QTest::mouseClick(box.BitBtn1, Qt::LeftButton);

        QStringList seen;
        for (const auto& message : answerer.Messages) seen << message.Text;
        QCOMPARE(seen, questions);
        QCOMPARE(browsed, browseEnd == BrowseEnd::None ? 0 : 1);
        // The opener and the updater are started from this process: once all it started has
        // ended, each has left its record if it ran.
        QTRY_VERIFY_WITH_TIMEOUT(test::StartedProcessesEnded(), test::HangMs);
        // An empty QUrl stands for no page having been opened.
        QCOMPARE(browser.Opened(), downloadOffered ? QUrl(UpdaterDownloadPage) : QUrl());
        // The main window goes away exactly when the updater has started; in every other row the
        // program stays open.
        QCOMPARE(!mainWindow.isVisible(), started);
        if (started) {
            QCOMPARE(RecordedArguments(), (QStringList{"Quillon", "4.5", QCoreApplication::applicationDirPath() + "/"}));
        } else {
            QVERIFY(!QFile::exists(Record()));
        }
        // The remembered path, read back as the next start of the program reads it.
        TAboutBox next;
        // P("") would give the temporary folder itself, so an empty expectation is compared as an
        // empty string.
        QCOMPARE(next.SaveEdit1->text(), storedAfter.isEmpty() ? QString() : P(storedAfter));
    }

    // The remembered file looks runnable, so no question is asked. The single message is the
    // critical one, with the system's reason on a second line.
    void AFailedStartIsReportedAndTheProgramKeepsRunning() {
        SettingsStore().WriteText(kStoreKey, "SaveEdit1", P("broken/Renewdesk"));
        QWidget mainWindow;
        mainWindow.show();
        TAboutBox box(&mainWindow);
        ModalAnswerer answerer;
        QTest::mouseClick(box.BitBtn1, Qt::LeftButton);
        QCOMPARE(answerer.Messages.size(), 1);
        QCOMPARE(answerer.Messages[0].Icon, QMessageBox::Critical);
        QCOMPARE(answerer.Messages[0].Title, QString(uimsg::ProgramCaption));
        QCOMPARE(answerer.Messages[0].Text, uimsg::FormatMessage(uimsg::UpdaterStartFailed, P("broken/Renewdesk")) +
                                                "\nNo such file or directory.");
        QVERIFY(mainWindow.isVisible());
    }

    // The current folder holds a runnable recorder of just this name. If the bare name were
    // resolved against that folder, the recorder would run and leave its record.
    void ABareNameIsNeverStartedFromTheCurrentFolder() {
        QDir::setCurrent(P(""));
        SettingsStore().WriteText(kStoreKey, "SaveEdit1", "Renewdesk");
        TAboutBox box;
        ModalAnswerer answerer;
        QTest::mouseClick(box.BitBtn1, Qt::LeftButton);
        QCOMPARE(answerer.Messages.size(), 2);
        QCOMPARE(answerer.Messages[0].Text, QString(uimsg::UpdaterMissingQuestion));
        // Waiting first gives the check below its meaning: a process still running could write the
        // record after the look.
        QTRY_VERIFY_WITH_TIMEOUT(test::StartedProcessesEnded(), test::HangMs);
        QVERIFY(!QFile::exists(Record()));
    }

    void AProgramFolderWithBlanksArrivesAsOneArgument() {
        TSaveEdit saved;
        saved.setText(P(kUpdates + "/Renewdesk"));
        bool closed = false;
        // The blanks, one of them right before a "/", the non-ASCII letter and the run of 90
        // letters would show any splitting, trimming or shortening on the way to the updater.
        const QString folder = QString::fromUtf8("/opt/My Programs/Quillon \xC3\x9C " ) + QString(90, 'x') + "/";
        // Runs the start step without an about window: only the path edit, the close callback and
        // the program folder are supplied, the others being null or empty.
        UpgradeCheck check({nullptr, &saved, nullptr, {}, [&closed] { closed = true; }, folder});
        QVERIFY(check.RunUpdater());
        QVERIFY(closed);
        QTRY_VERIFY_WITH_TIMEOUT(test::StartedProcessesEnded(), test::HangMs);
        QCOMPARE(RecordedArguments(), (QStringList{"Quillon", "4.5", folder}));
    }

    void TheBrowseDialogOffersOkOnlyWhereTheUpdaterIs_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("found");
        QTest::newRow("the updater's folder") << kUpdates << true;
        QTest::newRow("a folder without it") << "plain" << false;
        QTest::newRow("a file that may not be run") << "noexec" << false;
        QTest::newRow("a folder by its name") << "folder" << false;
    }

    void TheBrowseDialogOffersOkOnlyWhereTheUpdaterIs() {
        QFETCH(QString, folder);
        QFETCH(bool, found);
        TBrowseForFolderDlg dialog;
        UseFolderTree(&dialog, P("").toStdString());
        dialog.show();
        // No folder has been chosen yet, so OK must start out disabled.
        QVERIFY(!dialog.BitBtn1->isEnabled());
        // From a folder with the updater to the one of the row, so that each row also shows the change back.
        dialog.DirTree->SetDirectory(P(kUpdates));
        // Without this check, a button that never became enabled would pass the three rows that
        // expect it disabled.
        QVERIFY(dialog.BitBtn1->isEnabled());
        dialog.DirTree->SetDirectory(P(folder));
        QCOMPARE(dialog.BitBtn1->isEnabled(), found);
        QCOMPARE(dialog.StaticText2->text(), QString(found ? uimsg::UpdaterFoundStatus : uimsg::UpdaterNotFoundStatus));
        QCOMPARE(dialog.StaticText2->palette().color(QPalette::WindowText), found ? QColor(Qt::red) : QColor(Qt::black));
        QCOMPARE(dialog.StaticText1->toolTip(), P(folder) + "/");
        // The dialog reports the folder with a trailing "/" even where the updater was found, not
        // the program file. The full file path that the flow remembers after OK is therefore put
        // together outside this value.
        QCOMPARE(dialog.UpdaterPath(), P(folder) + "/");
    }
};

// Supplies a main that creates the QApplication, which must exist before any of the widgets above
// is made.
QTEST_MAIN(UpgradeCheckTest)
#include "UpgradeCheckTest.moc"
