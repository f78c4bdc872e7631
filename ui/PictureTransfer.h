#pragma once
// The preview's picture handed to other programs, on the clipboard or by dragging: the GIF's own
// bytes as image/gif, its pixels as an image for programs that take only pixels, and for a drag
// into a file manager the GIF as a file.

#include <QByteArray>
#include <QImage>
#include <QString>

class QMimeData;

namespace quillon {

inline constexpr const char* GifMimeType = "image/gif";

// A new mime data object (the caller, or the clipboard or drag it is given to, owns it). file,
// when given, is offered as its URL and must hold the same bytes.
QMimeData* PictureMimeData(const QByteArray& gif, const QImage& pixels, const QString& file = QString());

}  // namespace quillon
