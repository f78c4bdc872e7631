/*
 * Reduces a drag to at most one local path and sorts a path by its MIME type, trying the picture
 * types before plain text.
 */
#include "ui/DroppedFiles.h"

#include <QMimeData>
#include <QMimeDatabase>
#include <QUrl>

namespace quillon {

QString DroppedFile(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls()) return {};
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls[0].isLocalFile()) return {};
    return urls[0].toLocalFile();
}

DroppedKind KindOfFile(const QString& path) {
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    for (const char* picture : {"image/bmp", "image/png", "image/jpeg"})
        if (type.inherits(picture)) return DroppedKind::Picture;
    // inherits also follows parent types, so a CSV or C++ source file counts as text.
    if (type.inherits("text/plain")) return DroppedKind::Text;
    return DroppedKind::Other;
}

}  // namespace quillon
