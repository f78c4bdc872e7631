// Buttons of the windows get the style's icons only after their first paint: none while the
// window is built, the style's own once it has been shown, and none for a window never shown.

#include <QPushButton>
#include <QTest>
#include <QWidget>

#include "ui/DeferredIcons.h"

using quillon::SetIconAfterFirstPaint;

class DeferredIconsTest : public QObject {
    Q_OBJECT

private slots:
    void IconComesAfterTheFirstPaint_data() {
        QTest::addColumn<int>("icon");
        QTest::newRow("close") << int(QStyle::SP_DialogCloseButton);
        QTest::newRow("open folder") << int(QStyle::SP_DirOpenIcon);
        QTest::newRow("information") << int(QStyle::SP_MessageBoxInformation);
    }

    void IconComesAfterTheFirstPaint() {
        QFETCH(int, icon);
        const auto pixmap = static_cast<QStyle::StandardPixmap>(icon);
        QWidget window;
        window.resize(200, 60);
        auto* button = new QPushButton(QStringLiteral("Close"), &window);
        button->setGeometry(10, 10, 100, 25);
        SetIconAfterFirstPaint(button, pixmap);
        QCoreApplication::processEvents();
        QVERIFY(button->icon().isNull());  // hidden: never painted
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(!button->icon().isNull());
        const QImage expected = button->style()->standardIcon(pixmap).pixmap(16, 16).toImage();
        QCOMPARE(button->icon().pixmap(16, 16).toImage(), expected);
    }
};

QTEST_MAIN(DeferredIconsTest)
#include "DeferredIconsTest.moc"
