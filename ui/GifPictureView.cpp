#include "ui/GifPictureView.h"

#include <QPainter>
#include <QTimer>

#include "gif/FrameSequencer.h"
#include "gif/GIFImage.h"
#include "ui/GifPixels.h"

namespace quillon {

GifPictureView::GifPictureView(QWidget* parent) : QWidget(parent), m_frameTimer(new QTimer(this)) {
    m_frameTimer->setSingleShot(true);
    connect(m_frameTimer, &QTimer::timeout, this, &GifPictureView::showNextFrame);
    setFixedSize(0, 0);
}

GifPictureView::~GifPictureView() = default;

void GifPictureView::SetPicture(std::unique_ptr<TGIFImage> picture) {
    m_frameTimer->stop();
    m_player.reset();
    m_pixels = QImage();
    m_picture = std::move(picture);
    if (m_picture != nullptr && m_picture->Frames.Count() > 1) {
        m_player = std::make_unique<FrameSequencer>(*m_picture);
        showNextFrame();
    } else if (m_picture != nullptr) {
        m_pixels = DrawGifImage(*m_picture);
    }
    setFixedSize(PictureSize());
    update();
}

QSize GifPictureView::PictureSize() const {
    if (m_picture == nullptr) return QSize(0, 0);
    return QSize(m_picture->GetWidth(), m_picture->GetHeight());
}

void GifPictureView::showNextFrame() {
    if (m_player == nullptr || !m_player->Advance()) return;
    m_pixels = CanvasToImage(m_player->Screen());
    update();
    m_frameTimer->start(m_player->DelayMilliseconds());
}

void GifPictureView::paintEvent(QPaintEvent*) {
    if (m_pixels.isNull()) return;
    QPainter painter(this);
    painter.drawImage(0, 0, m_pixels);
}

}  // namespace quillon
