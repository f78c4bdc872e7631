/*
 * Copies the bytes into a memory stream for ReplaceFile to put in place, and turns a PlatformError
 * into a false result.
 */
#include "ui/AtomicWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/core/Errors.h"
#include "platform/core/ReplaceFile.h"
#include "platform/core/Stream.h"

namespace quillon {

bool WriteFileAtomically(const QString& path, const QByteArray& bytes) {
    // mkpath also succeeds when the folder already exists, so false here means that it could not
    // be made.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    MemoryStream content(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    try {
        ReplaceFile(QFile::encodeName(path).toStdString(), content);
    } catch (const PlatformError&) {
        return false;
    }
    return true;
}

}  // namespace quillon
