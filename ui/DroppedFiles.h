#pragma once
// What a drag from a file manager carries (text/uri-list), and what kind of file it is.

#include <QString>

class QMimeData;

namespace quillon {

enum class DroppedKind { Picture, Text, Other };

// The local file of a drag that carries exactly one; empty for anything else.
QString DroppedFile(const QMimeData* data);
// By the file's content and name: a picture the background can take (BMP, PNG, JPEG), a text
// file, or neither.
DroppedKind KindOfFile(const QString& path);

}  // namespace quillon
