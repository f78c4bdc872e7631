/*
 * Keeps a maximum and a position and draws their ratio as a pie. Both setters go through SetState,
 * which clamps the pair, stores it and goes on to the accessible text and the repaint only when
 * the whole percentage moves.
 */
#include "ui/TGauge.h"

#include <QPainter>
#include <algorithm>

namespace quillon {

TGauge::TGauge(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    SayPercent();
}

void TGauge::SetMaxValue(int value) { SetState(value, progress_); }

void TGauge::SetProgress(int value) { SetState(maxValue_, value); }

int TGauge::PercentDone() const {
    // Widened before multiplying, since a position above 21,474,836 times 100 would overflow a
    // 32-bit int. The divisor is never 0 because SetState keeps the maximum at 1 or more.
    return static_cast<int>(static_cast<long long>(progress_) * 100 / maxValue_);
}

void TGauge::SetState(int maxValue, int progress) {
    maxValue = std::max(maxValue, 1);
    // Clamped against the new maximum: lowering it from 100 to 50 at position 80 stores 50, and
    // raising it again does not bring 80 back.
    progress = std::clamp(progress, 0, maxValue);
    if (maxValue == maxValue_ && progress == progress_) return;
    const int oldPercent = PercentDone();
    maxValue_ = maxValue;
    progress_ = progress;
    if (PercentDone() == oldPercent) return;
    SayPercent();
    if (isVisible()) repaint();
}

void TGauge::SayPercent() { setAccessibleDescription(tr("%1%").arg(PercentDone())); }

void TGauge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF disc = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setBrush(BackColor);
    painter.drawEllipse(disc);
    const int percent = PercentDone();
    if (percent == 0) return;
    painter.setBrush(ForeColor);
    if (percent == 100) {
        painter.drawEllipse(disc);
        return;
    }
    // Qt's angles are in sixteenths of a degree, counter-clockwise from three o'clock.
    constexpr int twelveOClock = 90 * 16;
    // A negative span runs clockwise: 25 percent gives -1440, a quarter turn.
    painter.drawPie(disc, twelveOClock, -percent * 360 * 16 / 100);
}

}  // namespace quillon
