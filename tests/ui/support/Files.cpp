/*
 * Whole-file reading and writing for tests, where a failed open or a short write becomes an
 * exception.
 */
#include "support/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <stdexcept>

namespace quillon::test {

void WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}

QJsonObject StoredKey(const QString& storePath, const QString& keyPath) {
    // Text that is not JSON, or a key that is missing, gives an empty object; only a file that
    // cannot be opened throws.
    return QJsonDocument::fromJson(ReadFile(storePath)).object().value(keyPath).toObject();
}

}  // namespace quillon::test
