/*
 * Carries pixels between the GIF drawing code and Qt by wrapping one side's memory in the other's
 * type.
 */
#include "ui/GifPixels.h"

#include "gif/GIFImage.h"
#include "platform/image/Canvas.h"

namespace quillon {

QImage CanvasToImage(const Canvas& canvas) {
    const QImage borrowed(canvas.Row(0), canvas.Width(), canvas.Height(), static_cast<qsizetype>(canvas.Stride()),
                          QImage::Format_RGBA8888);
    // borrowed only points into the canvas, so without the deep copy the result would dangle once
    // the canvas is gone.
    return borrowed.copy();
}

QImage DrawGifImage(TGIFImage& image) {
    if (image.GetEmpty() || image.GetWidth() <= 0 || image.GetHeight() <= 0) return {};
    QImage pixels(image.GetWidth(), image.GetHeight(), QImage::Format_RGBA8888);
    pixels.fill(Qt::transparent);
    Canvas canvas(pixels.bits(), pixels.width(), pixels.height(), static_cast<std::size_t>(pixels.bytesPerLine()),
                  CanvasLayout::Rgba32);
    image.Draw(canvas, canvas.Bounds());
    return pixels;
}

}  // namespace quillon
