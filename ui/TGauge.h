#pragma once
// A round progress gauge: a pie that fills clockwise from twelve o'clock as a job advances; a
// screen reader hears its percentage.
// The job runs on the GUI thread, so every change of position repaints at once rather than
// waiting for an event loop that is blocked until the job ends.

#include <QColor>
#include <QWidget>

#include "platform/core/Gauge.h"

namespace quillon {

class TGauge : public QWidget, public Gauge {
    Q_OBJECT

public:
    explicit TGauge(QWidget* parent = nullptr);

    // Both clamp: a maximum below 1 counts as 1, a position outside 0..maximum as its nearer end.
    void SetMaxValue(int value) override;
    void SetProgress(int value) override;

    // The filled share of the pie, 0 to 100, rounded down.
    int PercentDone() const;

    // The filled part is drawn in the fore colour over a disc of the back colour.
    static constexpr QColor ForeColor{0, 0, 0};
    static constexpr QColor BackColor{255, 255, 255};

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void SetState(int maxValue, int progress);
    void SayPercent();

    int maxValue_ = 100;
    int progress_ = 0;
};

}  // namespace quillon
