#pragma once
// The error kinds of the settings store and of INI files, raised to the caller of Save or
// Restore with a text of UiMessages.h.

#include <QString>

#include "platform/core/Errors.h"

namespace quillon {

class RegistryError : public PlatformError {
public:
    explicit RegistryError(const QString& message) : PlatformError(message.toStdString()) {}
    const char* Kind() const noexcept override { return "ERegistryException"; }
};

class IniFileError : public PlatformError {
public:
    explicit IniFileError(const QString& message) : PlatformError(message.toStdString()) {}
    const char* Kind() const noexcept override { return "EIniFileException"; }
};

}  // namespace quillon
