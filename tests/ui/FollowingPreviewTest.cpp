// The preview follows the user: with the preview window open, a change of a setting or of the text
// previews again after a short pause, giving the picture Preview gives; and the picture leaves
// the window as a GIF on the clipboard or in a drag, the bytes Save Image writes.

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include "support/ConfigHome.h"
#include "support/Files.h"
#include "support/ModalAnswerer.h"
#include "support/PreviewWait.h"
#include "support/Settled.h"
#include "support/TempHome.h"
#include "ui/ColourSwatch.h"
#include "ui/GifPictureView.h"
#include "ui/PictureTransfer.h"
#include "ui/ProgramWindows.h"
#include "ui/TSaveCheckBox.h"
#include "ui/TSaveEdit.h"

using namespace quillon;
using quillon::test::ConfigHome;
using quillon::test::ModalAnswerer;
using quillon::test::PressPreviewAndWait;
using quillon::test::TempHome;

// The macro has to stand outside any namespace and before addColumn and QFETCH use the type.
// Change below is an alias of the same std::function, so this declaration covers it.
Q_DECLARE_METATYPE(std::function<void(TMainform&)>)

namespace {

using Change = std::function<void(TMainform&)>;

}  // namespace

// The tests that follow a change first press Preview, since an open preview window is what turns
// following on. They then change the form, wait for PreviewEnded or for the pause timer, and read
// GifImage1. A second press of Preview gives the picture to compare with, so no expected images
// are stored.
class FollowingPreviewTest : public QObject {
    Q_OBJECT

private slots:
    void ChangeWhileThePreviewIsOpenPreviewsAgain_data() {
        QTest::addColumn<Change>("change");
        // Two keys are two changes of the text, yet the test allows one run only, so the pause
        // must start again or gather them.
        QTest::newRow("text typed") << Change([](TMainform& form) { QTest::keyClicks(form.Text, "!?"); });
        QTest::newRow("size") << Change([](TMainform& form) { form.SP_Size->setValue(20); });
        QTest::newRow("bold") << Change([](TMainform& form) { form.CK_Bold->click(); });
        // Two clicks in one row, which must also end in a single run.
        QTest::newRow("opaque, raised button") << Change([](TMainform& form) {
            form.CK_Transparent->click();
            form.CK_Buttonize->click();
        });
        QTest::newRow("text colour") << Change([](TMainform& form) { form.ForePanel->SetColour(0x0000FF); });
        // The new text and the click on the button fall within one pause too, so the picture has
        // to show both.
        QTest::newRow("centred") << Change([](TMainform& form) {
            form.Text->setPlainText("two\nlines");
            form.SpeedButton3->click();
        });
    }

    void ChangeWhileThePreviewIsOpenPreviewsAgain() {
        QFETCH(Change, change);
        ConfigHome home;
        TempHome temp;
        ProgramWindows windows;
        TMainform& form = windows.Mainform;
        form.show();
        // The window must be active for typed keys to arrive and for the later check of the active
        // window to mean anything.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.Text->setPlainText("Hello");
        QVERIFY(PressPreviewAndWait(form));
        const QImage before = windows.GifForm.GifImage1->ShownPixels();
        // Opening the preview may have taken the activation, so the form gets it back before the
        // change.
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));

        // The spy is made after the first preview, so the end of that pressed run is not counted.
        QSignalSpy ended(&form, &TMainform::PreviewEnded);
        QElapsedTimer sinceChange;
        sinceChange.start();
        change(form);
        QVERIFY(ended.wait(test::HangMs));
        qInfo("new picture %lld ms after the change", static_cast<long long>(sinceChange.elapsed()));
        // The count is read only after things have settled. Checked straight after the wait, it
        // would miss a second run started by the same change.
        QVERIFY(test::PreviewsSettled(form));  // no further run
        QCOMPARE(ended.count(), 1);
        QCOMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&form));  // typing goes on where it was
        const QImage followed = windows.GifForm.GifImage1->ShownPixels();
        QVERIFY(followed != before);

        // The same picture the Preview button gives for these settings.
        QVERIFY(PressPreviewAndWait(form));
        // The comparison is exact, pixel by pixel, so following has to draw from the same settings
        // as the button and not from a shortened path.
        QCOMPARE(windows.GifForm.GifImage1->ShownPixels(), followed);
    }

    void ChangesDuringAJobEndWithTheLastOnesPicture() {
        ConfigHome home;
        TempHome temp;
        ProgramWindows windows;
        TMainform& form = windows.Mainform;
        form.Text->setPlainText("A");
        QVERIFY(PressPreviewAndWait(form));
        QSignalSpy ended(&form, &TMainform::PreviewEnded);
        // The loop below uses the timer without a further check, so its absence must stop the test
        // here.
        QVERIFY(test::FollowTimer(form) != nullptr);
        for (const char* text : {"AB", "ABC", "ABCD"}) {
            // The timer is idle once its pause is over, so the next text arrives about when the
            // job for this one starts. Whether that job is still running depends on the machine,
            // and both cases are allowed.
            form.Text->setPlainText(text);
            // Each change starts a run once its pause is over, which the next change overtakes
            // if it still runs.
            QTRY_VERIFY_WITH_TIMEOUT(!test::FollowTimer(form)->isActive(), test::HangMs);
        }
        // Overtaken runs make the number of ended signals uncertain, so at least one is asked for
        // instead of three.
        QTRY_VERIFY_WITH_TIMEOUT(!form.PreviewRunning() && ended.count() > 0, test::HangMs);
        QVERIFY(test::PreviewsSettled(form));
        const QImage last = windows.GifForm.GifImage1->ShownPixels();
        // The form still holds "ABCD", so this press gives the picture the last followed run must
        // have left behind.
        QVERIFY(PressPreviewAndWait(form));
        QCOMPARE(windows.GifForm.GifImage1->ShownPixels(), last);
        // Overtaken runs must clear up their scratch files too, not only the run that finished.
        QCOMPARE(temp.Files(), QStringList{});
    }

    void PreviewPressedDuringThePauseTakesTheChangeAlong() {
        ConfigHome home;
        TempHome temp;
        ProgramWindows windows;
        TMainform& form = windows.Mainform;
        form.Text->setPlainText("A");
        QVERIFY(PressPreviewAndWait(form));
        form.Text->setPlainText("AB");
        // No event loop runs between the change and this check, so the pause cannot have ended yet
        // and the press below really falls within it.
        QVERIFY(test::FollowTimer(form)->isActive());
        // The pressed job draws the change already; a pause still counting down would cancel it
        // as out of date once over, leaving the window without a picture for a slow job.
        QVERIFY(PressPreviewAndWait(form));
        // Pressing Preview has to stop the countdown itself; the pause is not simply left to run
        // out.
        QVERIFY(!test::FollowTimer(form)->isActive());
        QVERIFY(windows.GifForm.GifImage1->Picture() != nullptr);
        QVERIFY(test::PreviewsSettled(form));
    }

    void ClosedPreviewWindowFollowsNothing() {
        ConfigHome home;
        ProgramWindows windows;
        TMainform& form = windows.Mainform;
        // This spy stands before the changes, because Preview is never pressed here and so not a
        // single run may end.
        QSignalSpy ended(&form, &TMainform::PreviewEnded);
        form.Text->setPlainText("Hello");
        form.SP_Size->setValue(30);
        QVERIFY(test::PreviewsSettled(form));
        QCOMPARE(ended.count(), 0);
        QVERIFY(!windows.GifForm.isVisible());
    }

    // A change that makes the job fail while following: the old picture goes, the reason shows
    // under it, and no box interrupts the typing.
    void FailureWhileFollowingShowsUnderThePicture() {
        ConfigHome home;
        TempHome temp;
        const QString notAPicture = temp.Path() + "/notes.bmp";
        // The file exists but cannot be decoded, so the failure comes from its content and not
        // from a name that leads nowhere.
        test::WriteFile(notAPicture, "these are not the bytes of a bitmap");
        ProgramWindows windows;
        TMainform& form = windows.Mainform;
        form.Text->setPlainText("Hello");
        QVERIFY(PressPreviewAndWait(form));
        // It records any box that opens from here on. The count of 0 below is what tells a
        // followed failure from one the user is interrupted with.
        ModalAnswerer answerer;
        QSignalSpy ended(&form, &TMainform::PreviewEnded);
        form.CK_BackImage->click();
        form.ED_ImageName->setText(notAPicture);
        QVERIFY(ended.wait(test::HangMs));
        QCOMPARE(answerer.Messages.size(), 0);
        // A null picture shows that the old one was taken down, so the window does not go on
        // showing something that no longer fits the settings.
        QCOMPARE(windows.GifForm.GifImage1->Picture(), nullptr);
        QVERIFY(windows.GifForm.WarningText->isVisible());
        QVERIFY2(windows.GifForm.WarningText->toolTip().size() > 0, "no reason given");
        // The label carries a short line with this opening, while the tooltip must hold some text
        // for the reason.
        QVERIFY(windows.GifForm.WarningText->text().startsWith("Not drawn: "));
    }

    void CopyPutsTheSavedBytesAndThePixelsOnTheClipboard_data() {
        QTest::addColumn<bool>("shortcut");
        QTest::newRow("Copy button") << false;
        QTest::newRow("Ctrl+C") << true;
    }

    void CopyPutsTheSavedBytesAndThePixelsOnTheClipboard() {
        QFETCH(bool, shortcut);
        ConfigHome home;
        QTemporaryDir saved;
        ProgramWindows windows;
        TMainform& form = windows.Mainform;
        form.Text->setPlainText("Copy me");
        form.CK_Buttonize->click();
        QVERIFY(PressPreviewAndWait(form));
        TGifForm& preview = windows.GifForm;
        // The clipboard is shared by the rows, so it is emptied first; otherwise data copied by
        // the row before could satisfy the checks.
        QApplication::clipboard()->clear();
        if (shortcut) {
            // A shortcut works only in the active window, whereas the button can be clicked
            // without that.
            QVERIFY(QTest::qWaitForWindowActive(&preview));
            QTest::keyClick(&preview, Qt::Key_C, Qt::ControlModifier);
        } else {
            QTest::mouseClick(preview.BTN_Copy, Qt::LeftButton);
        }
        // The clipboard owns this object and may replace it with the next copy, so nothing below
        // copies again while it is in use.
        const QMimeData* data = QApplication::clipboard()->mimeData();
        QVERIFY(data != nullptr);
        QVERIFY(data->hasFormat(GifMimeType));
        preview.SaveImageAs(saved.filePath("saved.gif"));
        // The bytes must be identical. A GIF encoded afresh from the pixels could look the same
        // and still fail here.
        QCOMPARE(data->data(GifMimeType), test::ReadFile(saved.filePath("saved.gif")));
        QVERIFY(data->hasImage());
        const QImage pixels = qvariant_cast<QImage>(data->imageData());
        QCOMPARE(pixels.size(), preview.GifImage1->PictureSize());
        // QImage compares formats as well as pixels, so both sides are brought to one format
        // first.
        QCOMPARE(pixels.convertToFormat(QImage::Format_RGBA8888),
                 QImage::fromData(data->data(GifMimeType), "GIF").convertToFormat(QImage::Format_RGBA8888));
    }

    // What a drag hands over: the same bytes as a file a file manager can take.
    void DragOffersTheGifAsAFile() {
        // These bytes need not be a real GIF: they must come through unchanged, and the pixels are
        // handed over separately.
        const QByteArray gif("GIF89a and the rest");
        QImage pixels(3, 2, QImage::Format_RGB32);
        pixels.fill(Qt::red);
        QTemporaryDir folder;
        // The space in the name has to survive the way into a URL and back to a local path.
        const QString file = folder.filePath("Quillon picture.gif");
        test::WriteFile(file, gif);
        // The function returns a bare pointer. In a drag QDrag would take it over; here the test
        // has to delete it.
        const std::unique_ptr<QMimeData> data(PictureMimeData(gif, pixels, file));
        QCOMPARE(data->data(GifMimeType), gif);
        QCOMPARE(data->urls(), QList<QUrl>{QUrl::fromLocalFile(file)});
        QCOMPARE(test::ReadFile(data->urls().first().toLocalFile()), gif);
        QCOMPARE(qvariant_cast<QImage>(data->imageData()), pixels);
    }
};

QTEST_MAIN(FollowingPreviewTest)
#include "FollowingPreviewTest.moc"
