/*
 * Decodes GIFs held as Qt resources with the program's own GIF code and keeps the pictures in
 * function-local statics, so that each is decoded once, on the first call.
 */
#include "ui/BuiltInPictures.h"

#include <QFile>

#include "gif/GIFImage.h"
#include "platform/core/Stream.h"
#include "ui/GifPixels.h"

namespace quillon {

namespace {

QImage ReadResourceGif(const QString& name) {
    QFile file(name);
    // A resource that cannot be opened gives a null QImage, which the caller's static then keeps.
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    MemoryStream stream(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    TGIFImage image;
    image.LoadFromStream(stream);
    return DrawGifImage(image);
}

}  // namespace

QImage BannerPicture() {
    static const QImage banner = ReadResourceGif(":/pictures/banner.gif");
    return banner;
}

QImage ProgramIconPicture() {
    static const QImage icon = ReadResourceGif(":/pictures/icon.gif");
    return icon;
}

}  // namespace quillon
