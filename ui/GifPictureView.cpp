/*
 * Shows a GIF at its own size. SetPicture draws a single frame once, or hands several to a player;
 * showNextFrame then copies the player's canvas to pixels_ and restarts the single-shot timer with
 * that frame's delay. paintEvent only draws pixels_.
 */
#include "ui/GifPictureView.h"

#include <QPainter>
#include <QTimer>

#include "gif/FrameSequencer.h"
#include "gif/GIFImage.h"
#include "ui/GifPixels.h"

namespace quillon {

GifPictureView::GifPictureView(QWidget* parent) : QWidget(parent), frameTimer_(new QTimer(this)) {
    frameTimer_->setSingleShot(true);
    connect(frameTimer_, &QTimer::timeout, this, &GifPictureView::showNextFrame);
    setFixedSize(0, 0);
}

GifPictureView::~GifPictureView() = default;

void GifPictureView::SetPicture(std::unique_ptr<TGIFImage> picture) {
    frameTimer_->stop();
    // The player was built on the old picture, so it goes before that picture is freed below.
    player_.reset();
    pixels_ = QImage();
    picture_ = std::move(picture);
    if (picture_ != nullptr && picture_->Frames.Count() > 1) {
        player_ = std::make_unique<FrameSequencer>(*picture_);
        showNextFrame();
    } else if (picture_ != nullptr) {
        pixels_ = DrawGifImage(*picture_);
    }
    setFixedSize(PictureSize());
    update();
}

QSize GifPictureView::PictureSize() const {
    if (picture_ == nullptr) return QSize(0, 0);
    return QSize(picture_->GetWidth(), picture_->GetHeight());
}

void GifPictureView::showNextFrame() {
    // When Advance gives no further frame the timer is not restarted, and the last frame stays on
    // view.
    if (player_ == nullptr || !player_->Advance()) return;
    pixels_ = CanvasToImage(player_->Screen());
    update();
    frameTimer_->start(player_->DelayMilliseconds());
}

void GifPictureView::paintEvent(QPaintEvent*) {
    if (pixels_.isNull()) return;
    QPainter painter(this);
    painter.drawImage(0, 0, pixels_);
}

}  // namespace quillon
