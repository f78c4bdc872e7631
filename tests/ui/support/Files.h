#pragma once
// Small file helpers for the window tests.

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace quillon::test {

// Writes bytes to path, creating its folder; fails the calling test through an exception.
void WriteFile(const QString& path, const QByteArray& bytes);
QByteArray ReadFile(const QString& path);
// The values stored under one key of a store file, read with Qt's JSON parser.
QJsonObject StoredKey(const QString& storePath, const QString& keyPath);

}  // namespace quillon::test
