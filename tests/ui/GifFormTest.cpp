// The preview window: its size arithmetic on a screen, what it shows, and Save Image.

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "gif/GIFMessages.h"
#include "reduce/GIFException.h"
#include "platform/core/Errors.h"
#include "support/ConfigHome.h"
#include "support/ModalAnswerer.h"
#include "support/Settled.h"
#include "ui/GifForm.h"
#include "ui/GifPictureView.h"
#include "ui/ScreenPlacement.h"
#include "ui/UiMessages.h"
#include "ui/WebAddresses.h"

using namespace quillon;
using quillon::test::ModalAnswerer;

namespace {

// A GIF written by ImageMagick, so that what the window shows comes from an independent writer.
QString MakeGif(const QString& folder, const QString& name, const QStringList& arguments) {
    // The path goes last because convert takes its last argument as the output, and the .gif
    // ending chooses the format. A program that cannot start or that crashes gives a negative
    // result, so these cases also end in the empty string.
    const QString path = folder + "/" + name;
    if (QProcess::execute("/usr/bin/convert", arguments + QStringList{path}) != 0) return {};
    return path;
}

}  // namespace

// The placement tests call FitGifForm, CentredPosition and BesidePosition with plain sizes, so
// their results do not depend on the screen in use. Most others make a GIF with MakeGif in a
// temporary folder, pass it to ShowImage and look at the form's widgets or at the files left in
// that folder.
class GifFormTest : public QObject {
    Q_OBJECT

private slots:
    void FitsThePictureToTheScreen_data() {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("moved");
        QTest::addColumn<QPoint>("centredAt");  // where a moved window goes on a 1024 x 768 screen
        // The window is the picture plus 26 across and 100 down, at least 220 wide and at most the
        // screen less 100, which is 924 x 668 here. So 100 x 40 would give 126 x 140, and the
        // width is raised to 220.
        QTest::newRow("small: minimum width") << QSize(100, 40) << QSize(220, 140) << false << QPoint();
        QTest::newRow("194 wide: exactly the minimum") << QSize(194, 40) << QSize(220, 140) << false << QPoint();
        QTest::newRow("195 wide: one over") << QSize(195, 40) << QSize(221, 140) << false << QPoint();
        // 898 + 26 = 924 and 568 + 100 = 668 meet both caps exactly. Reaching a cap does not count
        // as moved; only going over one does.
        QTest::newRow("widest uncapped") << QSize(898, 568) << QSize(924, 668) << false << QPoint();
        // 2026 is cut to 924, while 100 + 100 = 200 stays. The corner is then (1024 - 924) / 2 =
        // 50 and (768 - 200) / 2 = 284.
        QTest::newRow("too wide") << QSize(2000, 100) << QSize(924, 200) << true << QPoint(50, 284);
        QTest::newRow("too high") << QSize(300, 700) << QSize(326, 668) << true << QPoint(349, 50);
        // The width 36 is raised to 220 and the height 5100 cut to 668, which shows that the two
        // sides are limited independently. The corner follows as (1024 - 220) / 2 = 402 and 50.
        QTest::newRow("too high and narrow: minimum, then height cap")
            << QSize(10, 5000) << QSize(220, 668) << true << QPoint(402, 50);
        QTest::newRow("odd remainder truncates") << QSize(1999, 1001) << QSize(924, 668) << true << QPoint(50, 50);
    }

    void FitsThePictureToTheScreen() {
        QFETCH(QSize, picture);
        QFETCH(QSize, window);
        QFETCH(bool, moved);
        QFETCH(QPoint, centredAt);
        const QSize screen(1024, 768);
        const GifFormFit fit = FitGifForm(picture, screen);
        QCOMPARE(fit.Window, window);
        QCOMPARE(fit.Moved, moved);
        // A window that was not moved has no expected corner; its row holds an empty QPoint that
        // is never compared.
        if (moved) QCOMPARE(CentredPosition(fit.Window, screen), centredAt);
    }

    void CentringTruncatesTowardZero() {
        // (1024 - 221) / 2 is 401.5 and (768 - 141) / 2 is 313.5; both lose the half.
        QCOMPARE(CentredPosition(QSize(221, 141), QSize(1024, 768)), QPoint(401, 313));
        // A window larger than the screen gets a negative corner, rounded toward zero.
        QCOMPARE(CentredPosition(QSize(1027, 771), QSize(1024, 768)), QPoint(-1, -1));
    }

    void ShowsThePictureAndItsSize() {
        QTemporaryDir folder;
        const QString gif = MakeGif(folder.path(), "stripes.gif",
                                    {"-size", "100x40", "gradient:red-blue", "-colors", "16"});
        QVERIFY(!gif.isEmpty());
        TGifForm form;
        form.ShowImage(gif);
        QVERIFY(form.isVisible());
        // Qt's own reading of the same file is the yardstick. Both sides are converted because
        // images of different formats never compare equal.
        QCOMPARE(form.GifImage1->ShownPixels().convertToFormat(QImage::Format_RGBA8888),
                 QImage(gif).convertToFormat(QImage::Format_RGBA8888));
        QTRY_COMPARE_WITH_TIMEOUT(form.SizeText->text(), QString("100w x 40h pixels"), test::HangMs);
        // The rule of FitGifForm seen on a real window: 100 x 40 falls under the minimum width.
        // The frame is included in the size.
        QCOMPARE(form.frameGeometry().size(), QSize(220, 140));
        QVERIFY(form.BitBtn1->isEnabled());
    }

    void PlaysAnAnimation() {
        QTemporaryDir folder;
        // The delay counts hundredths of a second, so a frame lasts about 50 ms. Lime is used
        // because ImageMagick's "green" is a darker colour than Qt::green.
        const QString gif = MakeGif(folder.path(), "blink.gif",
                                    {"-delay", "5", "-size", "8x8", "xc:red", "xc:lime", "-loop", "0"});
        QVERIFY(!gif.isEmpty());
        TGifForm form;
        form.ShowImage(gif);
        const QImage& shown = form.GifImage1->ShownPixels();
        QCOMPARE(QColor(shown.pixel(3, 3)), QColor(Qt::red));
        // The pixels are fetched anew at each try. As the animation loops without end, a green
        // frame missed by one try comes round again.
        QTRY_COMPARE_WITH_TIMEOUT(QColor(form.GifImage1->ShownPixels().pixel(3, 3)), QColor(Qt::green), test::HangMs);
    }

    void MissingFileIsReported() {
        TGifForm form;
        // The answerer has to exist before ShowImage, which would otherwise wait in the message
        // box.
        ModalAnswerer answerer;
        form.ShowImage("/nonexistent/GifPreview.gif");
        QCOMPARE(answerer.Messages.size(), 1);
        QCOMPARE(answerer.Messages[0].Title, QString(uimsg::PreviewErrorCaption));
        QCOMPARE(answerer.Messages[0].Icon, QMessageBox::Warning);
        QVERIFY(answerer.Messages[0].Text.contains(ContactFormPage));
        QVERIFY(answerer.Messages[0].Text.contains("\"19354156-preview error\""));
        QVERIFY(!form.isVisible());
    }

    void UnreadableFileRaisesAndShowsNothing() {
        QTemporaryDir folder;
        QFile file(folder.filePath("bad.gif"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("this is not a GIF file at all");
        // Closing writes out what is still buffered, so ShowImage meets the whole content.
        file.close();
        TGifForm form;
        // A file that exists but is no GIF raises an exception to the caller, unlike an absent
        // one, which ShowImage reports itself in a box. After the exception the form must be as it
        // was: hidden and without a picture.
        QVERIFY_THROWS_EXCEPTION(std::exception, form.ShowImage(file.fileName()));
        QVERIFY(!form.isVisible());
        QVERIFY(form.GifImage1->Picture() == nullptr);
    }

    void SaveImageWritesTheShownPictureAfterTheScratchFileIsGone() {
        QTemporaryDir folder;
        const QString gif = MakeGif(folder.path(), "scratch.gif", {"-size", "30x20", "plasma:", "-colors", "64"});
        QVERIFY(!gif.isEmpty());
        // The pixels are loaded into memory here, before the file is removed, to be compared with
        // the saved copy later.
        const QImage original = QImage(gif).convertToFormat(QImage::Format_RGBA8888);
        TGifForm form;
        form.ShowImage(gif);
        // With its source gone, the form can save only from what it holds itself.
        QVERIFY(QFile::remove(gif));

        const QString saved = folder.filePath("saved.gif");
        QFile old(saved);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // An existing file under the chosen name must be replaced as a whole, with none of these
        // bytes left.
        old.write("the user's old file");
        old.close();
        form.SaveImageAs(saved);
        QCOMPARE(QImage(saved, "GIF").convertToFormat(QImage::Format_RGBA8888), original);
        // The list also shows that saving leaves no helper file of its own beside the result.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"saved.gif"});
    }

    // A long warning loses its end, not its beginning, and keeps the count of the others; the
    // tooltip holds every warning whole.
    void LongWarningIsElidedAtItsEnd_data() {
        QTest::addColumn<int>("count");
        QTest::newRow("one") << 1;
        QTest::newRow("three") << 3;
    }

    void LongWarningIsElidedAtItsEnd() {
        QFETCH(int, count);
        TGifForm form;
        // The fixed width makes the first warning too long for the line, so it has to be
        // shortened.
        form.setFixedSize(420, 140);
        const QString first = "Background picture not found, the image has none - /a/very/long/folder/name/"
                              "that/goes/on/and/on/picture.png";
        QStringList warnings{first};
        while (warnings.size() < count) warnings << QString("another warning %1").arg(warnings.size());
        form.ShowWarnings(warnings);
        const QString shown = form.WarningText->text();
        QVERIFY2(shown.startsWith(QString(uimsg::PreviewWarningLine).arg("Background picture")), qPrintable(shown));
        // The first warning is the one shown, so with three warnings the line counts 2 more; with
        // one there is no count at all.
        const QString more = count > 1 ? QString(uimsg::PreviewMoreWarnings).arg(count - 1) : QString();
        // The ellipsis stands directly before the count, so the cut is made in the warning alone
        // and the count is added after it. Eliding the finished line would lose the count first.
        QVERIFY2(shown.endsWith(QChar(0x2026) + more), qPrintable(shown));
        // Measured in the label's own font, the count included, so room for it must be set aside
        // before the warning is cut.
        QVERIFY(form.WarningText->fontMetrics().horizontalAdvance(shown) <= form.width());
        QCOMPARE(form.WarningText->toolTip(), warnings.join('\n'));
    }

    void EscapeAndCtrlWClose_data() {
        QTest::addColumn<QKeySequence>("keys");
        QTest::newRow("Escape") << QKeySequence(Qt::Key_Escape);
        QTest::newRow("Ctrl+W") << QKeySequence(Qt::CTRL | Qt::Key_W);
    }

    void EscapeAndCtrlWClose() {
        QFETCH(QKeySequence, keys);
        QTemporaryDir folder;
        const QString gif = MakeGif(folder.path(), "shown.gif", {"-size", "30x20", "xc:navy"});
        TGifForm form;
        form.ShowImage(gif);
        // The keys work as shortcuts of the window, so it has to be active before they are sent.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QTest::keySequence(&form, keys);
        QTRY_VERIFY_WITH_TIMEOUT(!form.isVisible(), test::HangMs);
    }

    // Beside the main window: right of it, else left of it, tops level and on the screen;
    // centred when neither side has the room.
    void OpensBesideTheMainWindow_data() {
        QTest::addColumn<QRect>("main");
        QTest::addColumn<QPoint>("expected");
        const QSize window(220, 140);
        // A gap of 8 lies between the windows: 100 + 460 + 8 = 568, and 568 + 220 still fits into
        // 1024.
        QTest::newRow("room on the right") << QRect(100, 100, 460, 500) << QPoint(568, 100);
        // On the right the window would start at 1008 and run past 1024, so it goes left: 600 - 8
        // - 220 = 372.
        QTest::newRow("room on the left only") << QRect(600, 50, 400, 500) << QPoint(372, 50);
        // With its top level at 700 the window would end at 840, so it is pushed up to 768 - 140 =
        // 628.
        QTest::newRow("low on the screen") << QRect(10, 700, 460, 60) << QPoint(478, 628);
        // The right side would start at 928 and the left at -128; neither fits, so the window is
        // centred at (1024 - 220) / 2 = 402 and (768 - 140) / 2 = 314.
        QTest::newRow("no room either side") << QRect(100, 0, 820, 700) << QPoint(402, 314);
    }

    void OpensBesideTheMainWindow() {
        QFETCH(QRect, main);
        QFETCH(QPoint, expected);
        QCOMPARE(BesidePosition(main, QSize(220, 140), QRect(0, 0, 1024, 768)), expected);
    }

    // Save Image offers the name made from the text, in the folder of the last saved image.
    void SaveImageRemembersTheFolderAndSuggestsAName() {
        test::ConfigHome home;
        QTemporaryDir folder;
        const QString gif = MakeGif(folder.path(), "shown.gif", {"-size", "30x20", "xc:navy"});
        TGifForm form;
        form.ShowImage(gif);
        form.SetSuggestedName("hello-world.gif");
        const QString chosenFolder = folder.filePath("saved here");
        QVERIFY(QDir().mkpath(chosenFolder));
        QStringList offeredFolders, offeredNames;
        // The answerer calls this while the dialog is open. A QVERIFY that fails in it returns
        // from the lambda only, not from the test.
        ModalAnswerer answerer([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog != nullptr);
            offeredFolders << dialog->directory().absolutePath();
            offeredNames << QFileInfo(dialog->selectedFiles().value(0)).fileName();
            // An absolute path moves the dialog to another folder as well as choosing the name, as
            // a user would by browsing there.
            dialog->selectFile(chosenFolder + "/" + offeredNames.last());
            // QFileDialog makes accept protected, while it is public in QDialog. The call is
            // virtual, so the file dialog's own version still runs.
            static_cast<QDialog*>(dialog)->accept();
        });
        form.BitBtn1->click();
        QVERIFY(QFile::exists(chosenFolder + "/hello-world.gif"));
        form.SetSuggestedName("second.gif");
        form.BitBtn1->click();
        QCOMPARE(offeredNames, (QStringList{"hello-world.gif", "second.gif"}));
        // Nothing has been saved yet at the first click, so the home folder is offered; the second
        // click must start in the folder chosen at the first.
        QCOMPARE(offeredFolders.value(0), QDir::homePath());
        QCOMPARE(offeredFolders.value(1), chosenFolder);
        QVERIFY(QFile::exists(chosenFolder + "/second.gif"));
    }

    // "Show main window" brings back a main window the user minimised, and one that is hidden.
    void ShowMainWindowRestoresIt_data() {
        QTest::addColumn<bool>("minimised");
        QTest::newRow("minimised") << true;
        QTest::newRow("behind") << false;
    }

    void ShowMainWindowRestoresIt() {
        QFETCH(bool, minimised);
        QWidget main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        if (minimised) main.showMinimized();
        // The form is a child of main and both are on the stack. Being declared later it is
        // destroyed first, so main does not try to delete it.
        TGifForm form(&main);
        form.Button1->click();
        QVERIFY(main.isVisible());
        QVERIFY(!main.isMinimized());
        // isMinimized is checked above; the state flag itself must be cleared as well, not merely
        // hidden behind a visible window.
        QVERIFY(!(main.windowState() & Qt::WindowMinimized));
    }

    void FailedSaveKeepsTheOldFile() {
        QTemporaryDir folder;
        const QString gif = MakeGif(folder.path(), "scratch.gif", {"-size", "4x4", "xc:navy"});
        TGifForm form;
        form.ShowImage(gif);
        // A folder in the way of the name: the rename must fail and the folder stays.
        const QString blocked = folder.filePath("taken");
        QVERIFY(QDir(folder.path()).mkdir("taken"));
        // The new image cannot take the place of a folder, so the failure must reach the caller as
        // an exception and not pass unnoticed.
        QVERIFY_THROWS_EXCEPTION(std::exception, form.SaveImageAs(blocked));
        QVERIFY(QFileInfo(blocked).isDir());
        // Only the source picture is listed, so the failed save took its partly finished file away
        // again.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"scratch.gif"});
    }
};

QTEST_MAIN(GifFormTest)
#include "GifFormTest.moc"
