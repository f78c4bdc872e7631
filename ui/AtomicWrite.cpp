#include "ui/AtomicWrite.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace quillon {

bool WriteFileAtomically(const QString& path, const QByteArray& bytes) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    QSaveFile file(path);
    // Unbuffered, because a buffered QSaveFile can commit a file cut short by a full disk:
    // its final flush does not report a short write. Leaving without commit() discards the file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0) return false;
        done += written;
    }
    return file.commit();
}

}  // namespace quillon
