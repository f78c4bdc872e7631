#pragma once
// Shows a GIF picture at its own size. An image with several frames plays, its frames timed by
// a Qt timer; a one-frame image is drawn once.

#include <memory>

#include <QImage>
#include <QWidget>

class QTimer;

namespace quillon {

class FrameSequencer;
class TGIFImage;

class GifPictureView : public QWidget {
    Q_OBJECT
public:
    explicit GifPictureView(QWidget* parent = nullptr);
    ~GifPictureView() override;

    // Takes the picture (null empties the view) and sizes the view to it.
    void SetPicture(std::unique_ptr<TGIFImage> picture);
    TGIFImage* Picture() const { return picture_.get(); }
    QSize PictureSize() const;
    // What the view paints now.
    const QImage& ShownPixels() const { return pixels_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    void showNextFrame();

private:
    std::unique_ptr<TGIFImage> picture_;
    std::unique_ptr<FrameSequencer> player_;
    QImage pixels_;
    QTimer* frameTimer_;
};

}  // namespace quillon
