// The animation row of the settings window: its kind, delay and plays reach the preview, which
// plays the frames, and the file Save Image writes, read back by Qt's own GIF reader.

#include <QBuffer>
#include <QComboBox>
#include <QImageReader>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include "support/ConfigHome.h"
#include "support/PreviewWait.h"
#include "support/Settled.h"
#include "ui/GifForm.h"
#include "ui/GifPictureView.h"
#include "ui/ProgramWindows.h"

using namespace quillon;
using quillon::test::ConfigHome;

class AnimationControlsTest : public QObject {
    Q_OBJECT

private slots:
    void SavedImageHoldsTheChosenAnimation_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("delay");
        QTest::addColumn<int>("plays");
        QTest::addColumn<int>("frames");     // -1: more than one
        QTest::addColumn<int>("frameMs");    // what the reader gives for the first frame
        QTest::addColumn<int>("loopCount");  // Qt's: repeats after the first play, -1 without end
        QTest::newRow("none") << 0 << -1 << 0 << 1 << 0 << 0;
        QTest::newRow("blink, 7 hundredths, three plays") << 1 << 7 << 3 << 2 << 70 << 2;
        QTest::newRow("blink, the kind's delay, endless") << 1 << -1 << 0 << 2 << 500 << -1;
        QTest::newRow("type, 4 hundredths") << 2 << 4 << 0 << 3 << 40 << -1;
        QTest::newRow("scroll, one play") << 3 << 2 << 1 << -1 << 20 << 0;
    }

    void SavedImageHoldsTheChosenAnimation() {
        QFETCH(int, kind);
        QFETCH(int, delay);
        QFETCH(int, plays);
        QFETCH(int, frames);
        QFETCH(int, frameMs);
        QFETCH(int, loopCount);
        ConfigHome home;
        QTemporaryDir folder;
        ProgramWindows windows;
        TMainform& form = windows.Mainform;
        form.Text->setPlainText("Hi!");
        form.CB_Animation->setCurrentIndex(kind);
        form.SP_Delay->setValue(delay);
        form.SP_Loop->setValue(plays);
        QVERIFY(test::PressPreviewAndWait(form));
        const QString saved = folder.filePath("saved.gif");
        windows.GifForm.SaveImageAs(saved);

        QImageReader reader(saved, "gif");
        QVERIFY(reader.canRead());
        if (frames > 0) QCOMPARE(reader.imageCount(), frames);
        else QVERIFY(reader.imageCount() > 1);
        QCOMPARE(reader.loopCount(), loopCount);
        QVERIFY(!reader.read().isNull());
        if (frames != 1) QCOMPARE(reader.nextImageDelay(), frameMs);
    }

    // The preview window plays what it shows: the picture changes without a new preview.
    void PreviewPlaysTheFrames() {
        ConfigHome home;
        ProgramWindows windows;
        TMainform& form = windows.Mainform;
        form.Text->setPlainText("Blink");
        form.CB_Animation->setCurrentIndex(1);
        form.SP_Delay->setValue(1);
        QVERIFY(test::PressPreviewAndWait(form));
        const QImage first = windows.GifForm.GifImage1->ShownPixels();
        QVERIFY(!first.isNull());
        QTRY_VERIFY_WITH_TIMEOUT(windows.GifForm.GifImage1->ShownPixels() != first, test::HangMs);
        QTRY_VERIFY_WITH_TIMEOUT(windows.GifForm.GifImage1->ShownPixels() == first, test::HangMs);
    }
};

QTEST_MAIN(AnimationControlsTest)
#include "AnimationControlsTest.moc"
