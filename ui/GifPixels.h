#pragma once
// Our GIF drawing handed to Qt: the pixels of a canvas as a QImage.

#include <QImage>

namespace quillon {

class Canvas;
class TGIFImage;

// A copy of an Rgba32 canvas's pixels.
QImage CanvasToImage(const Canvas& canvas);
// The image's logical screen with frame 0 drawn on it by the image's own drawing; transparent
// pixels have alpha 0. A null QImage for an image without frames.
QImage DrawGifImage(TGIFImage& image);

}  // namespace quillon
