// The windows on whatever platform the test is started with: offscreen under ctest, and on a real
// compositor when tests/ui/wayland_test.sh starts it with QT_QPA_PLATFORM=wayland. The settings
// window must be mapped by the platform, a preview must open the preview window with the picture
// in it, and both must close again. Where the windows land is reported, not checked: on Wayland
// the compositor alone places top-level windows.

#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "support/ConfigHome.h"
#include "support/Settled.h"
#include "ui/GifPictureView.h"
#include "ui/ProgramWindows.h"

using namespace quillon;

class DesktopSessionTest : public QObject {
    Q_OBJECT

private slots:
    void PreviewOpensAndBothWindowsClose() {
        qInfo("platform: %s", qPrintable(QGuiApplication::platformName()));
        test::ConfigHome home;
        ProgramWindows windows;
        TMainform& form = windows.Mainform;
        QSignalSpy closed(&form, &TMainform::Closed);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        qInfo("settings window at %d,%d (asked to be centred)", form.x(), form.y());

        form.Text->setPlainText("Hello, compositor");
        QTest::mouseClick(form.BTN_Preview, Qt::LeftButton);
        // The preview job runs beside the event loop; its window opens when the picture is made.
        QTRY_VERIFY_WITH_TIMEOUT(windows.GifForm.isVisible(), 30000);
        QVERIFY(QTest::qWaitForWindowExposed(&windows.GifForm));
        const QImage shown = windows.GifForm.GifImage1->ShownPixels();
        QVERIFY(!shown.isNull());
        QVERIFY(shown.width() > 20 && shown.height() > 10);
        qInfo("preview window at %d,%d showing %dx%d pixels", windows.GifForm.x(), windows.GifForm.y(),
              shown.width(), shown.height());

        QVERIFY(windows.GifForm.close());
        QTRY_VERIFY_WITH_TIMEOUT(!windows.GifForm.isVisible(), test::HangMs);
        QVERIFY(form.close());
        QCOMPARE(closed.count(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!form.isVisible(), test::HangMs);
    }
};

QTEST_MAIN(DesktopSessionTest)
#include "DesktopSessionTest.moc"
