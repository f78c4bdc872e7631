// The windows under a dark palette (as a dark desktop or -style fusion with a dark scheme gives
// it) keep what they draw themselves readable: the justification pictures and the links stand
// out from their background as well as under the light palette.

#include <QApplication>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <QImage>
#include <QPalette>
#include <QStyleFactory>
#include <QTest>
#include <QToolButton>

#include "support/ConfigHome.h"
#include "ui/AboutBox.h"
#include "ui/ClickableLabel.h"
#include "ui/ProgramWindows.h"

using namespace quillon;
using quillon::test::ConfigHome;

namespace {

// Relative luminance of a colour (sRGB, as the web's contrast ratio defines it).
double Luminance(QColor c) {
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double Contrast(QColor a, QColor b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The strongest contrast between any pixel of the widget as drawn and the colour of its corner
// (its background).
double DrawnContrast(QWidget* widget) {
    const QImage picture = widget->grab().toImage();
    const QColor background = picture.pixelColor(0, 0);
    double best = 1;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) best = std::max(best, Contrast(picture.pixelColor(x, y), background));
    return best;
}

QPalette DarkPalette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(53, 53, 53));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(35, 35, 35));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Button, QColor(53, 53, 53));
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::Link, QColor(110, 170, 255));
    return dark;
}

}  // namespace

class DarkPaletteTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setStyle(QStyleFactory::create("Fusion")); }

    void DrawnPicturesAndLinksStayReadable_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void DrawnPicturesAndLinksStayReadable() {
        QFETCH(bool, dark);
        ConfigHome home;
        QApplication::setPalette(dark ? DarkPalette() : QApplication::style()->standardPalette());
        ProgramWindows windows;
        windows.Mainform.show();
        QVERIFY(QTest::qWaitForWindowExposed(&windows.Mainform));
        // Text on a background is readable from a ratio of 4.5 on.
        for (QToolButton* button : {windows.Mainform.SpeedButton1, windows.Mainform.SpeedButton3})
            QVERIFY2(DrawnContrast(button) >= 4.5, qPrintable(QString::number(DrawnContrast(button))));
        windows.AboutBox.show();
        QVERIFY(QTest::qWaitForWindowExposed(&windows.AboutBox));
        for (const char* name : {"StaticText3", "StaticText4"}) {
            auto* link = windows.AboutBox.findChild<ClickableLabel*>(name);
            QVERIFY(link != nullptr);
            QVERIFY2(DrawnContrast(link) >= 3.0, qPrintable(QString("%1: %2").arg(name).arg(DrawnContrast(link))));
        }
        windows.AboutBox.hide();
        // The palette changes while the window is open, as a desktop switching its scheme does.
        QApplication::setPalette(dark ? QApplication::style()->standardPalette() : DarkPalette());
        QVERIFY(DrawnContrast(windows.Mainform.SpeedButton2) >= 4.5);
    }
};

QTEST_MAIN(DarkPaletteTest)
#include "DarkPaletteTest.moc"
