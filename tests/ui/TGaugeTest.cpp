// The pie gauge: which parts of the disc are filled for a position, sampled on a ring of points
// whose angles are worked out here with plain trigonometry.

#include <QImage>
#include <QTest>
#include <cmath>
#include <numbers>

#include "ui/TGauge.h"

using quillon::TGauge;

namespace {

// The colour at an angle in degrees clockwise from twelve o'clock, at 3/4 of the radius.
QRgb PixelAtAngle(const QImage& image, double degrees) {
    const double centre = image.width() / 2.0;
    const double radius = centre * 0.75;
    const double radians = degrees * std::numbers::pi / 180.0;
    const int x = static_cast<int>(std::floor(centre + radius * std::sin(radians)));
    const int y = static_cast<int>(std::floor(centre - radius * std::cos(radians)));
    return image.pixel(x, y);
}

}  // namespace

class TGaugeTest : public QObject {
    Q_OBJECT

private slots:
    void FillsClockwiseFromTwelve_data() {
        QTest::addColumn<int>("maxValue");
        QTest::addColumn<int>("progress");
        QTest::addColumn<double>("filledDegrees");
        QTest::newRow("empty") << 100 << 0 << 0.0;
        QTest::newRow("quarter") << 100 << 25 << 90.0;
        QTest::newRow("half of 8") << 8 << 4 << 180.0;
        QTest::newRow("two thirds") << 3 << 2 << 240.0;
        QTest::newRow("almost full") << 100 << 95 << 342.0;
        QTest::newRow("full") << 100 << 100 << 360.0;
        QTest::newRow("beyond the maximum is full") << 10 << 25 << 360.0;
        QTest::newRow("below zero is empty") << 10 << -3 << 0.0;
        QTest::newRow("maximum 0 counts as 1") << 0 << 1 << 360.0;
    }

    void FillsClockwiseFromTwelve() {
        QFETCH(int, maxValue);
        QFETCH(int, progress);
        QFETCH(double, filledDegrees);
        TGauge gauge;
        gauge.resize(55, 55);
        gauge.SetMaxValue(maxValue);
        gauge.SetProgress(progress);
        const QImage image = gauge.grab().toImage();
        // Stay 6 degrees clear of the pie's edges, where antialiasing mixes the colours.
        for (double angle = 3; angle < 360; angle += 6) {
            if (std::abs(angle - filledDegrees) < 6) continue;
            const QColor expected = angle < filledDegrees ? TGauge::ForeColor : TGauge::BackColor;
            QCOMPARE(QColor(PixelAtAngle(image, angle)), expected);
        }
    }

    void ReportsPercentRoundedDown() {
        TGauge gauge;
        gauge.SetMaxValue(3);
        gauge.SetProgress(2);
        QCOMPARE(gauge.PercentDone(), 66);
        gauge.SetMaxValue(1000000000);
        gauge.SetProgress(999999999);
        QCOMPARE(gauge.PercentDone(), 99);
    }
};

QTEST_MAIN(TGaugeTest)
#include "TGaugeTest.moc"
