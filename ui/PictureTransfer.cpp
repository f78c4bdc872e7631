/*
 * Offers one picture as both GIF bytes and pixels, adding a file URL only when a name is given.
 */
#include "ui/PictureTransfer.h"

#include <QMimeData>
#include <QUrl>

namespace quillon {

QMimeData* PictureMimeData(const QByteArray& gif, const QImage& pixels, const QString& file) {
    auto* data = new QMimeData;
    data->setData(GifMimeType, gif);
    data->setImageData(pixels);
    if (!file.isEmpty()) data->setUrls({QUrl::fromLocalFile(file)});
    return data;
}

}  // namespace quillon
