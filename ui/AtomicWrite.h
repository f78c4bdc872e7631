#pragma once
// Replacing a settings file so that a reader sees either the old file or the new one, whole.

#include <QByteArray>
#include <QString>

namespace quillon {

// Writes bytes to path as the program writes its images (ReplaceFile), creating the folder when
// missing. False when anything fails (a full disk included); path is then as it was and no
// temporary file is left.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes);

}  // namespace quillon
